#include "tariff/local_cost_dialog.h"

#include "platform/numbers.h"

namespace velmora {

LocalCostDialog::LocalCostDialog(double cost, char decimalSeparator)
    : m_text(formatTwoDecimals(cost, decimalSeparator)), m_decimalSeparator(decimalSeparator) {}

LocalCostDialog::Outcome LocalCostDialog::ok() const {
    if (m_text.empty()) return {Message{"Не введена стоимость местного звонка!", "Сообщение"}, {}};
    const std::optional<double> cost = parseNumber(m_text, m_decimalSeparator);
    if (!cost) {
        return {Message{"Некорректный числовой формат при вводе коофициентов!", "Сообщение"}, {}};
    }
    return {std::nullopt, cost};
}

}  // namespace velmora
