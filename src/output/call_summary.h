#pragma once

// What the visible calls come to, group by group: the calls of one column's value (or of one
// bound name) counted, their durations and costs added up, and the calls spread over the days
// and over the hours of the day. One pass over the visible rows; nothing is copied.
//
//   const CallSummary summary = summarizeCalls(table, OutputColumn::In_Num, &bindings, ',');
//   for (const SummaryLine& line : summaryLines(summary, sorted, formats)) ...

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/output_columns.h"
#include "platform/date_time.h"

namespace velmora {

class BindingSlots;
class Table;

/// The columns a summary groups by, in the order the summary window lists them: extension,
/// trunk line, dialled number, place, direction, account code.
inline constexpr std::array<OutputColumn, 6> kSummaryColumns = {
    OutputColumn::In_Num, OutputColumn::Ext_Line, OutputColumn::Phone_Num,
    OutputColumn::Place,  OutputColumn::Dir,      OutputColumn::Bill_Code};

/// The summary column whose stored field is called `name` ("In_Num", "Place"); empty for any
/// other name.
std::optional<OutputColumn> summaryColumnNamed(std::string_view name);

/// What a group of calls (or all of them) comes to.
struct SummaryFigures {
    std::size_t calls = 0;
    /// The durations that could be read, in seconds.
    std::int64_t seconds = 0;
    /// The costs that are numbers, added up.
    double cost = 0;
    friend bool operator==(const SummaryFigures&, const SummaryFigures&) = default;
};

/// The calls that share one value of the grouping column, or one bound name.
struct SummaryGroup {
    /// The stored text (trimmed) or, on a bound column, the name the slot gives it; cp1251,
    /// empty for a blank value or a value the slot's table does not name.
    std::string text;
    /// On a bound column, the stored texts of the group's calls (cp1251) in the order first
    /// met; empty on a column that is not bound, where the text is the one stored text.
    std::vector<std::string> keys;
    SummaryFigures figures;
    friend bool operator==(const SummaryGroup&, const SummaryGroup&) = default;
};

/// The calls of one day.
struct DayCalls {
    Date date;
    std::size_t calls = 0;
    friend bool operator==(const DayCalls&, const DayCalls&) = default;
};

/// The visible calls grouped by one column.
struct CallSummary {
    OutputColumn column = OutputColumn::In_Num;
    /// Whether the groups are the bound slot's names.
    bool bound = false;
    /// In byte order of their texts.
    std::vector<SummaryGroup> groups;
    SummaryFigures totals;
    /// The days that have calls, in date order; a call without a date counts on none.
    std::vector<DayCalls> days;
    /// Calls per hour of the day, by the hour their Time starts with; an unreadable time
    /// counts on none.
    std::array<std::size_t, 24> hours{};
};

/// Groups the rows the table's filter shows by `column`; on a column a slot of `bindings`
/// binds (when given), by the name the slot substitutes. A duration counts when its Dlit text
/// reads as one (see durationSeconds), a cost when its Cost text is a number with
/// `decimalSeparator`. Throws EngineError when the table is closed.
CallSummary summarizeCalls(const Table& table, OutputColumn column, const BindingSlots* bindings,
                           char decimalSeparator);

/// The figures a summary table can be sorted by.
enum class SummaryFigure { Text, Calls, Duration, Cost, Share };

/// How the groups are ordered: by a figure, largest first unless `ascending`. Equal figures
/// keep the order of the texts.
struct SummaryOrder {
    SummaryFigure figure = SummaryFigure::Calls;
    bool ascending = false;
    friend bool operator==(const SummaryOrder&, const SummaryOrder&) = default;
};

/// The figure the shares are taken of: the cost once any call has a cost other than zero,
/// the number of calls before the calls are priced.
SummaryFigure shareBasis(const SummaryFigures& totals);

/// A group's share of the totals in percent, of the figure shareBasis names; 0 when the
/// total is 0.
double sharePercent(const SummaryFigures& group, const SummaryFigures& totals);

/// The stored texts of a group's calls (cp1251): a list filter on them shows exactly the
/// group's calls.
std::vector<std::string> groupKeys(const SummaryGroup& group);

/// The positions in `summary.groups` in the given order.
std::vector<std::size_t> sortedGroups(const CallSummary& summary, SummaryOrder order);

/// The text a blank group shows.
inline constexpr const char* kBlankGroupText = "(пусто)";
/// The text of the totals line.
inline constexpr const char* kTotalsText = "Итого";

/// One line of the summary table, as the window, the CSV file and the command line show it:
/// the group's text, calls, total duration (hours:mm:ss), total cost (general number format)
/// and share (two decimals). cp1251.
struct SummaryLine {
    std::string text;
    std::string calls;
    std::string duration;
    std::string cost;
    std::string share;
    friend bool operator==(const SummaryLine&, const SummaryLine&) = default;
};

/// How the figures are written.
struct SummaryNumberFormat {
    char decimalSeparator = ',';
    char timeSeparator = ':';
};

/// The first `count` positions of sortedGroups(summary, order), without sorting the rest.
std::vector<std::size_t> firstGroups(const CallSummary& summary, SummaryOrder order,
                                     std::size_t count);

/// The line of one group of `summary`.
SummaryLine summaryLine(const CallSummary& summary, const SummaryGroup& group,
                        SummaryNumberFormat format);
/// The totals line ("Итого") of `summary`.
SummaryLine totalsLine(const CallSummary& summary, SummaryNumberFormat format);

/// The table's lines: one per group in `order`, the totals line ("Итого") last.
std::vector<SummaryLine> summaryLines(const CallSummary& summary,
                                      const std::vector<std::size_t>& order,
                                      SummaryNumberFormat format);

}  // namespace velmora
