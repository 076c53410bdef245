#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "output/call_summary.h"
#include "platform/system_formats.h"

namespace velmora {

/// What the time chart counts the calls by.
enum class ChartSpan { Days, Hours };

/// One bar of a chart: its label (UTF-8), height and the height as the table writes it.
struct SummaryBar {
    std::string label;
    double value = 0;
    std::string valueText;
    friend bool operator==(const SummaryBar&, const SummaryBar&) = default;
};

/// A bar chart: its title (UTF-8) and bars, left to right.
struct SummaryChart {
    std::string title;
    std::vector<SummaryBar> bars;
    friend bool operator==(const SummaryChart&, const SummaryChart&) = default;
};

/// Number of columns of the summary table.
inline constexpr std::size_t kSummaryTableColumns = 5;

/// One row of the summary table (UTF-8): the group's text, calls, duration, cost, share.
using SummaryRow = std::array<std::string, kSummaryTableColumns>;

/// What the summary window shows.
struct SummaryView {
    std::string caption;
    /// ComboBox1: the columns to group by, and the one chosen.
    std::vector<std::string> columnItems;
    int columnIndex = 0;
    /// ComboBox2: calls per day or per hour, and the one chosen.
    std::vector<std::string> spanItems;
    int spanIndex = 0;
    /// The table's column titles, the sorted one marked with its direction.
    SummaryRow headers;
    /// One row per group in the chosen order, the totals row last (see SummaryModel::row).
    std::size_t rowCount = 0;
    /// The calls per day or per hour.
    SummaryChart timeChart;
    /// The first groups by the figure the table is sorted by (the share's figure when it is
    /// sorted by text or share).
    SummaryChart groupChart;
    /// The line under the table: how many calls and groups.
    std::string status;
    friend bool operator==(const SummaryView&, const SummaryView&) = default;
};

/// What the summary window asks of the command that opened it.
struct SummaryActions {
    /// The visible calls grouped by a column, as they stand now.
    std::function<CallSummary(OutputColumn column)> summarize;
    /// Shows exactly a group's calls in the main window: the column's list filter on the
    /// group's stored texts.
    std::function<void(OutputColumn column, const std::vector<std::string>& keys)> drillDown;
    /// Saves the table's lines (totals last) as a CSV file.
    std::function<void(const std::vector<SummaryLine>& lines)> exportCsv;
};

/// The summary window without its widgets: which column the calls are grouped by, which span
/// the time chart counts, how the table is sorted, and the rows and charts that follow. The
/// figures are taken anew whenever a choice or the filter changes.
class SummaryModel {
public:
    /// The window's title.
    static constexpr const char* kCaption = "Сводка";
    /// Bars of the group chart.
    static constexpr std::size_t kTopGroups = 10;

    /// Groups by the extension, calls per day, largest number of calls first; summarizes at
    /// once (an engine error is thrown before the window opens).
    SummaryModel(SummaryActions actions, SystemFormats formats, char timeSeparator);

    const SummaryView& view() const { return m_view; }
    /// The current summary.
    const CallSummary& summary() const { return m_summary; }
    /// The groups' positions in the order shown.
    const std::vector<std::size_t>& order() const { return m_order; }

    /// ComboBox1Change: groups by the column at `index` of the list.
    void chooseColumn(int index);
    /// ComboBox2Change: the time chart counts per day (0) or per hour of the day (1).
    void chooseSpan(int index);
    /// A click on the title of table column `column`: sorts by it, largest first (the text
    /// in its order); a second click on the same title turns the order round.
    void sortBy(int column);
    /// A double click on table row `row`: the main window shows exactly that group's calls
    /// and the summary follows the new filter. The totals row does nothing.
    void drillDown(int row);
    /// "Экспорт в CSV..." (Button1): the table as shown, the totals row last.
    void exportCsv();
    /// The filter or the table changed: the figures are taken anew with the same choices.
    void refresh();

    /// Row `index` of the table, made when asked so that a million groups cost nothing until
    /// shown: the groups in the order shown, the totals row last.
    SummaryRow row(std::size_t index) const;

    /// The table's lines as the CSV file and the printout show them (cp1251).
    std::vector<SummaryLine> lines() const;

private:
    void rebuildView();
    SummaryChart timeChart() const;
    SummaryChart groupChart() const;
    SummaryNumberFormat numberFormat() const;

    SummaryActions m_actions;
    SystemFormats m_formats;
    char m_timeSeparator;
    OutputColumn m_column = kSummaryColumns[0];
    ChartSpan m_span = ChartSpan::Days;
    SummaryOrder m_sortOrder;
    CallSummary m_summary;
    std::vector<std::size_t> m_order;
    SummaryView m_view;
};

}  // namespace velmora
