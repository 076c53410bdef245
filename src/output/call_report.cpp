/*
 * Reads report cell texts from a call table and totals its costs. A CallReportLines object maps
 * each output column to a table column once. When built with bindings, it also maps each column to
 * a bound substitution slot. text() fetches a row's cell through that map and converts it from
 * CP1251 to UTF-8.
 */
#include "output/call_report.h"

#include "dbase/table.h"
#include "output/call_cost.h"
#include "output/compensated_sum.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/numbers.h"
#include "substitution/binding_slots.h"

namespace velmora {

CallReportLines::CallReportLines(const Table& table, const BoundFlags& bound)
    : m_table(table), m_rows(table.rows()) {
    m_slots.fill(-1);
    for (const OutputColumn column : outputColumns()) {
        m_columns[static_cast<std::size_t>(column)] = table.column(reportColumnName(column, bound));
    }
}

CallReportLines::CallReportLines(const Table& table, const BindingSlots& bindings)
    : m_table(table), m_rows(table.rows()), m_bindings(&bindings) {
    m_slots.fill(-1);
    for (const OutputColumn column : outputColumns()) {
        const std::string_view stored = storedColumnName(column);
        m_columns[static_cast<std::size_t>(column)] = table.column(stored);
        for (int slot = 0; slot < kSlotCount; ++slot) {
            // When several bound slots take their source from this column, the last one in slot
            // order wins.
            if (kBindingSlotInfo[static_cast<std::size_t>(slot)].sourceColumn == stored &&
                bindings.isBound(slot)) {
                m_slots[static_cast<std::size_t>(column)] = slot;
            }
        }
    }
}

std::string CallReportLines::text(std::size_t line, OutputColumn column) const {
    const int c = m_columns[static_cast<std::size_t>(column)];
    // A negative index means there is no table column for this output column, and it yields empty
    // text.
    if (c < 0) return {};
    if (const int slot = m_slots[static_cast<std::size_t>(column)]; slot >= 0) {
        return cp1251ToUtf8(m_bindings->substitutedText(slot, m_table.view(m_rows[line], c)));
    }
    return cp1251ToUtf8(m_table.text(m_rows[line], c));
}

ReportTotals reportTotals(const Table& table, char decimalSeparator) {
    if (!table.isOpen()) throw EngineError("Таблица " + table.path() + " не открыта");
    const int cost = table.field("Cost");
    const RowList rows = table.rows();
    CompensatedSum sum;
    // Every row is counted, but only costs that read as numbers are added to CompensatedSum. With
    // ',' as the separator, the texts "1,5", "x" and "2" give a count of 3 and a total of 3.5.
    for (const std::uint32_t record : rows) {
        if (const std::optional<double> value =
                callCost(table.view(record, cost), decimalSeparator)) {
            sum.add(*value);
        }
    }
    return {rows.size(), sum.value()};
}

std::string countLabel(std::size_t count) { return "Всего " + std::to_string(count) + " записей"; }

std::string totalLabel(double total, char decimalSeparator) {
    return "Итого " + formatGeneral(total, decimalSeparator);
}

std::string reportStamp(const Date& date, const Time& time, const SystemFormats& formats,
                        char timeSeparator) {
    return writeShortDate(date, formats) + " " + writeTime(time, timeSeparator, formats);
}

}  // namespace velmora
