#pragma once

// The call report over the open call table: its count and total labels and its call lines,
// ready for layoutReport(). Only the rows the table's filter shows take part.
//
//   const ReportTotals totals = reportTotals(calls, formats.decimalSeparator);
//   const ReportLabels labels{countLabel(totals.count),
//                             totalLabel(totals.total, formats.decimalSeparator),
//                             reportStamp(today, now, formats, timeSeparator)};
//   const CallReportLines lines(calls, bound);
//   for (const ReportPagePlan& plan : planReportPages(lines.size())) paint(layoutReportPage(...));

#include <array>
#include <cstddef>
#include <string>

#include "dbase/row_list.h"
#include "output/output_columns.h"
#include "output/report_layout.h"
#include "platform/date_time.h"
#include "platform/system_formats.h"

namespace velmora {

class BindingSlots;
class Table;

/// The visible rows of a call table as the report prints them: each column's display text
/// (the date in the short date format, the rest as stored), the three switchable columns
/// showing the substituted column of a bound slot (blank when the table has no such column).
/// The table must stay open, with the same rows, while the lines are read.
class CallReportLines final : public ReportLines {
public:
    /// The switchable columns of a bound slot show the table's substituted column.
    CallReportLines(const Table& table, const BoundFlags& bound);
    /// The switchable columns of a bound slot show the text the slot substitutes for the
    /// row's source column; `bindings` must outlive the lines.
    CallReportLines(const Table& table, const BindingSlots& bindings);

    /// The visible rows.
    std::size_t size() const override { return m_rows.size(); }
    /// The display text of a column in a visible row (UTF-8).
    std::string text(std::size_t line, OutputColumn column) const override;

private:
    const Table& m_table;
    RowList m_rows;
    /// The table column each output column shows, or -1.
    std::array<int, kOutputColumnCount> m_columns{};
    const BindingSlots* m_bindings = nullptr;
    /// The bound slot whose substituted text each output column shows, or -1.
    std::array<int, kOutputColumnCount> m_slots{};
};

/// How many rows the report lists and the sum of their costs.
struct ReportTotals {
    std::size_t count = 0;
    double total = 0;
};

/// Counts the visible rows and adds up their Cost texts read as numbers with the decimal
/// separator; a cost that is not a number (a blank one included) adds nothing.
ReportTotals reportTotals(const Table& table, char decimalSeparator);

/// "Всего N записей" (UTF-8).
std::string countLabel(std::size_t count);

/// "Итого " and the total in the general number format (UTF-8).
std::string totalLabel(double total, char decimalSeparator);

/// The date and time in the page header: the short date, a blank and the long time.
std::string reportStamp(const Date& date, const Time& time, const SystemFormats& formats,
                        char timeSeparator);

}  // namespace velmora
