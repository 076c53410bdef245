/*
 * Holds the local call cost dialog's state without a window. The constructor fills the edit text
 * from the cost, setText changes it, and ok or cancel ends the dialog. Once the outcome leaves
 * Open, every method here returns at once, so the accepted cost and the outcome cannot change
 * afterwards.
 */
#include "tariff/local_cost_dialog.h"

#include "platform/numbers.h"

namespace velmora {

LocalCostDialog::LocalCostDialog(double cost, char decimalSeparator, Prompts& prompts)
    : m_decimalSeparator(decimalSeparator), m_prompts(prompts) {
    m_view.text = formatTwoDecimals(cost, decimalSeparator);
}

void LocalCostDialog::setText(std::string text) {
    if (m_view.outcome != LocalCostOutcome::Open) return;
    m_view.text = std::move(text);
}

void LocalCostDialog::ok() {
    if (m_view.outcome != LocalCostOutcome::Open) return;
    if (m_view.text.empty()) {
        m_prompts.message("Не введена стоимость местного звонка!", "Сообщение");
        return;
    }
    const std::optional<double> cost = parseNumber(m_view.text, m_decimalSeparator);
    if (!cost) {
        m_prompts.message("Некорректный числовой формат при вводе коофициентов!", "Сообщение");
        return;
    }
    // Only this line sets the cost, so a cancelled dialog leaves it empty.
    m_cost = cost;
    m_view.outcome = LocalCostOutcome::Accepted;
}

void LocalCostDialog::cancel() {
    if (m_view.outcome != LocalCostOutcome::Open) return;
    m_view.outcome = LocalCostOutcome::Cancelled;
}

}  // namespace velmora
