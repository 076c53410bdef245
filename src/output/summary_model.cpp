/*
 * Holds the summary window's state: the grouping column, the chart span, the sort order, the
 * summary fetched through the action callbacks, and the groups' sorted positions. Every choice
 * ends in rebuildView, which resorts the groups and rebuilds the whole SummaryView: headers, both
 * charts and the status line. Only chooseColumn, drillDown and refresh fetch the summary anew.
 * Rows are not stored; row formats one on demand through m_order, converting cp1251 texts to
 * UTF-8.
 */
#include "output/summary_model.h"

#include <algorithm>

#include "import/call_columns.h"
#include "platform/codepage.h"
#include "platform/numbers.h"

namespace velmora {
namespace {

// Item 0 is days and item 1 hours, matching chooseSpan and spanIndex.
constexpr const char* kSpanItems[] = {"Звонки по дням", "Звонки по часам"};

// The figure each table column shows, in table order.
constexpr SummaryFigure kColumnFigures[kSummaryTableColumns] = {
    SummaryFigure::Text, SummaryFigure::Calls, SummaryFigure::Duration, SummaryFigure::Cost,
    SummaryFigure::Share};

// The grid title of the call table definition whose name is the column's stored name, or the
// stored name itself when none matches.
std::string titleOf(OutputColumn column) {
    for (const CallColumnDef& c : kCallColumns) {
        if (c.name == storedColumnName(column)) return std::string(c.grid.title);
    }
    return std::string(storedColumnName(column));
}

SummaryRow rowOf(const SummaryLine& line) {
    return {cp1251ToUtf8(line.text), line.calls, cp1251ToUtf8(line.duration), line.cost,
            line.share};
}

std::string groupLabel(const SummaryGroup& group) {
    // A group with empty text is labelled kBlankGroupText.
    return group.text.empty() ? kBlankGroupText : cp1251ToUtf8(group.text);
}

}  // namespace

SummaryModel::SummaryModel(SummaryActions actions, SystemFormats formats, char timeSeparator)
    : m_actions(std::move(actions)), m_formats(formats), m_timeSeparator(timeSeparator) {
    refresh();
}

void SummaryModel::chooseColumn(int index) {
    // Indexes outside kSummaryColumns are ignored.
    if (index < 0 || index >= static_cast<int>(kSummaryColumns.size())) return;
    const OutputColumn column = kSummaryColumns[static_cast<std::size_t>(index)];
    // Choosing the current column again fetches nothing.
    if (column == m_column) return;
    // Fetched before m_column changes, so if summarize throws, the column and summary still match
    // each other.
    CallSummary summary = m_actions.summarize(column);
    m_column = column;
    m_summary = std::move(summary);
    rebuildView();
}

void SummaryModel::chooseSpan(int index) {
    // Only the two items of kSpanItems are accepted.
    if (index < 0 || index > 1) return;
    m_span = index == 0 ? ChartSpan::Days : ChartSpan::Hours;
    rebuildView();
}

void SummaryModel::sortBy(int column) {
    if (column < 0 || column >= static_cast<int>(kSummaryTableColumns)) return;
    const SummaryFigure figure = kColumnFigures[column];
    // A second click on the sorted column flips its direction. A new column starts ascending for
    // text and descending for the numeric figures.
    if (figure == m_sortOrder.figure) {
        m_sortOrder.ascending = !m_sortOrder.ascending;
    } else {
        m_sortOrder = {figure, figure == SummaryFigure::Text};
    }
    rebuildView();
}

void SummaryModel::drillDown(int row) {
    if (row < 0 || row >= static_cast<int>(m_order.size())) return;
    // The row counts in the shown order, so m_order maps it to the group; the totals row, at
    // m_order.size(), was rejected above.
    const SummaryGroup& group = m_summary.groups[m_order[static_cast<std::size_t>(row)]];
    m_actions.drillDown(m_column, groupKeys(group));
    // The main window's filter has changed, so the figures are fetched again.
    refresh();
}

void SummaryModel::exportCsv() { m_actions.exportCsv(lines()); }

void SummaryModel::refresh() {
    m_summary = m_actions.summarize(m_column);
    rebuildView();
}

SummaryNumberFormat SummaryModel::numberFormat() const {
    return {m_formats.decimalSeparator, m_timeSeparator};
}

SummaryRow SummaryModel::row(std::size_t index) const {
    // rowCount is m_order.size() + 1, so the last row, and any index past it, gives the totals.
    if (index < m_order.size()) {
        return rowOf(summaryLine(m_summary, m_summary.groups[m_order[index]], numberFormat()));
    }
    return rowOf(totalsLine(m_summary, numberFormat()));
}

std::vector<SummaryLine> SummaryModel::lines() const {
    return summaryLines(m_summary, m_order, numberFormat());
}

void SummaryModel::rebuildView() {
    // The order is rebuilt first; rowCount and the rows read it.
    m_order = sortedGroups(m_summary, m_sortOrder);
    SummaryView view;
    view.caption = kCaption;
    for (const OutputColumn column : kSummaryColumns) view.columnItems.push_back(titleOf(column));
    for (std::size_t i = 0; i < kSummaryColumns.size(); ++i) {
        // columnIndex stays 0 when m_column is not in the list.
        if (kSummaryColumns[i] == m_column) view.columnIndex = static_cast<int>(i);
    }
    view.spanItems.assign(std::begin(kSpanItems), std::end(kSpanItems));
    view.spanIndex = m_span == ChartSpan::Days ? 0 : 1;

    // The share's title names the figure that shareBasis takes the share of.
    const char* shareTitle = shareBasis(m_summary.totals) == SummaryFigure::Cost
                                 ? "Доля стоимости, %"
                                 : "Доля звонков, %";
    view.headers = {titleOf(m_column), "Звонков", "Длительность", "Стоимость", shareTitle};
    for (std::size_t i = 0; i < kSummaryTableColumns; ++i) {
        if (kColumnFigures[i] == m_sortOrder.figure) {
            view.headers[i] += m_sortOrder.ascending ? " ▲" : " ▼";
        }
    }
    // One more than the groups, for the totals row.
    view.rowCount = m_order.size() + 1;
    view.timeChart = timeChart();
    view.groupChart = groupChart();
    view.status = "Звонков: " + std::to_string(m_summary.totals.calls) +
                  ", групп: " + std::to_string(m_summary.groups.size());
    m_view = std::move(view);
}

SummaryChart SummaryModel::timeChart() const {
    SummaryChart chart;
    if (m_span == ChartSpan::Days) {
        chart.title = "Звонки по дням";
        for (const DayCalls& day : m_summary.days) {
            chart.bars.push_back({writeShortDate(day.date, m_formats),
                                  static_cast<double>(day.calls), std::to_string(day.calls)});
        }
    } else {
        chart.title = "Звонки по часам суток";
        // One bar per entry of hours, labelled by its index.
        for (std::size_t hour = 0; hour < m_summary.hours.size(); ++hour) {
            chart.bars.push_back({std::to_string(hour), static_cast<double>(m_summary.hours[hour]),
                                  std::to_string(m_summary.hours[hour])});
        }
    }
    return chart;
}

SummaryChart SummaryModel::groupChart() const {
    SummaryFigure figure = m_sortOrder.figure;
    // Text and share are not plotted as such, so the chart falls back to the figure the share is
    // based on.
    if (figure == SummaryFigure::Text || figure == SummaryFigure::Share) {
        figure = shareBasis(m_summary.totals);
    }
    SummaryChart chart;
    switch (figure) {
        case SummaryFigure::Duration:
            chart.title = "Длительность, мин: первые группы";
            break;
        case SummaryFigure::Cost:
            chart.title = "Стоимость: первые группы";
            break;
        default:
            chart.title = "Звонков: первые группы";
            break;
    }
    const char separator = m_formats.decimalSeparator;
    // Always descending (false), whatever the table's direction, and limited to kTopGroups groups.
    for (const std::size_t i : firstGroups(m_summary, {figure, false}, kTopGroups)) {
        const SummaryGroup& group = m_summary.groups[i];
        const SummaryFigures& f = group.figures;
        switch (figure) {
            case SummaryFigure::Duration: {
                // Seconds to minutes: 150 s is 2.5, written with two decimals and the system
                // decimal separator.
                const double minutes = static_cast<double>(f.seconds) / 60;
                chart.bars.push_back(
                    {groupLabel(group), minutes, formatTwoDecimals(minutes, separator)});
                break;
            }
            case SummaryFigure::Cost:
                chart.bars.push_back({groupLabel(group), f.cost, formatGeneral(f.cost, separator)});
                break;
            default:
                chart.bars.push_back(
                    {groupLabel(group), static_cast<double>(f.calls), std::to_string(f.calls)});
                break;
        }
    }
    return chart;
}

}  // namespace velmora
