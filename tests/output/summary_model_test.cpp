/*
 * Tests SummaryModel, which groups calls by a chosen column into a sortable table, two bar charts
 * and a status line. The model reads its figures only through SummaryActions: one callback fetches
 * a CallSummary for a column, one drills into a group's keys, and one receives the shown lines for
 * export. SummaryRig supplies these callbacks over a mutable source and records each call, so a
 * test can check when the model fetches again. Durations use ':' between their parts, and decimals
 * follow SystemFormats.
 */
#include "output/summary_model.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/codepage.h"

namespace velmora {
namespace {

// A summary source that records what it was asked: groups "A" (2 calls, 100 s, cost 3),
// "B" (5 calls, 10 s, cost 1), "" (1 call, 0 s, cost 6), on two days.
class SummaryRig {
public:
    // Members are built in declaration order, not list order. Because model is declared last,
    // source, failNext and the record vectors already exist when the model's constructor calls the
    // fetch callback.
    SummaryRig() : model(actions(), SystemFormats{}, ':') {}

    // The fetch throws "refused" while failNext is set. Otherwise it records the column and
    // returns a copy of source. The drill records its arguments and then cuts source down to its
    // first group, so the model's next fetch shows that group alone.
    SummaryActions actions() {
        return {[this](OutputColumn column) {
                    if (failNext) throw std::runtime_error("refused");
                    asked.push_back(column);
                    return source;
                },
                [this](OutputColumn column, const std::vector<std::string>& keys) {
                    drilled.emplace_back(column, keys);
                    // The first group is the blank one with keys {"", "103"}, and the totals are
                    // reset to match it.
                    source.groups.resize(1);
                    source.totals = source.groups[0].figures;
                },
                [this](const std::vector<SummaryLine>& lines) { exported = lines; }};
    }

    static CallSummary makeSource() {
        CallSummary s;
        // Each group is text, keys, then {calls, seconds, cost}. A blank text is shown as
        // "(пусто)".
        s.groups = {
            {"", {"", "103"}, {1, 0, 6}}, {"A", {"A"}, {2, 100, 3}}, {"B", {"B"}, {5, 10, 1}}};
        s.totals = {8, 110, 10};
        s.days = {{{2003, 3, 1}, 3}, {{2003, 3, 2}, 5}};
        // All 8 calls fall in hour 9, which is what the hourly chart shows.
        s.hours[9] = 8;
        return s;
    }

    CallSummary source = makeSource();
    bool failNext = false;
    std::vector<OutputColumn> asked;
    std::vector<std::pair<OutputColumn, std::vector<std::string>>> drilled;
    std::vector<SummaryLine> exported;
    SummaryModel model;
};

std::vector<std::string> firstCells(const SummaryModel& model) {
    std::vector<std::string> cells;
    // rowCount includes the totals row, so the last cell returned is "Итого".
    for (std::size_t r = 0; r < model.view().rowCount; ++r) cells.push_back(model.row(r)[0]);
    return cells;
}

TEST(SummaryModelTest, StartsByExtensionMostCallsFirst) {
    SummaryRig rig;
    const SummaryView& v = rig.model.view();
    EXPECT_EQ(rig.asked, std::vector<OutputColumn>{OutputColumn::In_Num});
    EXPECT_EQ(v.caption, "Сводка");
    EXPECT_EQ(v.columnItems,
              (std::vector<std::string>{"Внутренний номер", "Внешняя линия", "Телефонный номер",
                                        "Местоположение", "Направление", "Код счета"}));
    EXPECT_EQ(v.columnIndex, 0);
    EXPECT_EQ(v.headers, (SummaryRow{"Внутренний номер", "Звонков ▼", "Длительность", "Стоимость",
                                     "Доля стоимости, %"}));
    EXPECT_EQ(firstCells(rig.model), (std::vector<std::string>{"B", "A", "(пусто)", "Итого"}));
    // Group B's 10 seconds show as "0:00:10", and its cost share is 1 of 10, or 10%. The totals'
    // 110 seconds show as "0:01:50".
    EXPECT_EQ(rig.model.row(0), (SummaryRow{"B", "5", "0:00:10", "1", "10"}));
    EXPECT_EQ(rig.model.row(3), (SummaryRow{"Итого", "8", "0:01:50", "10", "100"}));
    EXPECT_EQ(v.status, "Звонков: 8, групп: 3");
}

TEST(SummaryModelTest, SortsByEachTitleAndTurnsRound) {
    struct Case {
        std::vector<int> clicks;
        std::string sortedTitle;
        std::vector<std::string> order;
    };
    // A first click sorts text columns ascending and figure columns descending, and a click on the
    // sorted column reverses it. Calls start out sorted descending, so {1} turns them ascending. A
    // share sort first orders by cost: {4, 4} ends with B 1, A 3, blank 6. Clicks outside 0 to 4
    // leave the order alone. The totals row always stays last.
    const Case cases[] = {
        {{0}, "Внутренний номер ▲", {"(пусто)", "A", "B", "Итого"}},
        {{0, 0}, "Внутренний номер ▼", {"B", "A", "(пусто)", "Итого"}},
        {{1}, "Звонков ▲", {"(пусто)", "A", "B", "Итого"}},
        {{2}, "Длительность ▼", {"A", "B", "(пусто)", "Итого"}},
        {{3}, "Стоимость ▼", {"(пусто)", "A", "B", "Итого"}},
        {{4, 4}, "Доля стоимости, % ▲", {"B", "A", "(пусто)", "Итого"}},
        {{5, -1}, "Звонков ▼", {"B", "A", "(пусто)", "Итого"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sortedTitle);
        SummaryRig rig;
        for (const int click : c.clicks) rig.model.sortBy(click);
        const SummaryView& v = rig.model.view();
        EXPECT_NE(std::find(v.headers.begin(), v.headers.end(), c.sortedTitle), v.headers.end());
        EXPECT_EQ(firstCells(rig.model), c.order);
        EXPECT_EQ(rig.asked.size(), 1u);  // sorting takes no new figures
    }
}

TEST(SummaryModelTest, ChoosingAColumnTakesItsFigures) {
    SummaryRig rig;
    // Index 3 of columnItems is "Местоположение", which maps to OutputColumn::Place.
    rig.model.chooseColumn(3);
    EXPECT_EQ(rig.asked.back(), OutputColumn::Place);
    EXPECT_EQ(rig.model.view().columnIndex, 3);
    EXPECT_EQ(rig.model.view().headers[0], "Местоположение");

    // A choice whose figures cannot be taken leaves the window as it was.
    const SummaryView before = rig.model.view();
    rig.failNext = true;
    // The new column takes effect only after its fetch succeeds, so a throwing fetch leaves the
    // old view whole.
    EXPECT_THROW(rig.model.chooseColumn(1), std::runtime_error);
    EXPECT_EQ(rig.model.view(), before);
    rig.failNext = false;
    for (const int outside : {-1, 6}) rig.model.chooseColumn(outside);
    EXPECT_EQ(rig.model.view(), before);
}

TEST(SummaryModelTest, DrillDownFiltersTheGroupAndFollows) {
    SummaryRig rig;
    // Under the default sort, row 2 is the blank group. Its keys are passed on, and the model then
    // fetches again.
    rig.model.drillDown(2);  // "(пусто)": the blank extension and the unnamed 103
    ASSERT_EQ(rig.drilled.size(), 1u);
    EXPECT_EQ(rig.drilled[0].first, OutputColumn::In_Num);
    EXPECT_EQ(rig.drilled[0].second, (std::vector<std::string>{"", "103"}));
    EXPECT_EQ(rig.asked.size(), 2u);
    EXPECT_EQ(firstCells(rig.model), (std::vector<std::string>{"(пусто)", "Итого"}));

    // After the drill only the blank group remains, so row 1 is the totals row. Neither it nor −1
    // starts another drill.
    rig.model.drillDown(1);  // the totals row
    rig.model.drillDown(-1);
    EXPECT_EQ(rig.drilled.size(), 1u);
}

TEST(SummaryModelTest, ExportTakesTheTableAsShown) {
    SummaryRig rig;
    rig.model.sortBy(0);
    rig.model.exportCsv();
    ASSERT_EQ(rig.exported.size(), 4u);
    EXPECT_EQ(rig.exported[0].text, utf8ToCp1251("(пусто)"));
    // The exported rows follow the sorted order, include the totals, and have their texts
    // converted to cp1251, while the digits come out unchanged.
    EXPECT_EQ(rig.exported[3], (SummaryLine{utf8ToCp1251("Итого"), "8", "0:01:50", "10", "100"}));
}

TEST(SummaryModelTest, ChartsFollowTheSpanAndTheSortedFigure) {
    SummaryRig rig;
    const SummaryView& v = rig.model.view();
    EXPECT_EQ(v.timeChart,
              (SummaryChart{"Звонки по дням", {{"01.03.2003", 3, "3"}, {"02.03.2003", 5, "5"}}}));
    EXPECT_EQ(v.groupChart, (SummaryChart{"Звонков: первые группы",
                                          {{"B", 5, "5"}, {"A", 2, "2"}, {"(пусто)", 1, "1"}}}));

    // Span 1 charts by hour: there are 24 bars, and bar 9 holds the 8 calls.
    rig.model.chooseSpan(1);
    EXPECT_EQ(rig.model.view().spanIndex, 1);
    ASSERT_EQ(rig.model.view().timeChart.bars.size(), 24u);
    EXPECT_EQ(rig.model.view().timeChart.bars[9], (SummaryBar{"9", 8, "8"}));

    rig.model.sortBy(2);
    EXPECT_EQ(rig.model.view().groupChart.title, "Длительность, мин: первые группы");
    // Sorting by duration charts minutes: A's 100 s become 100 / 60.
    EXPECT_DOUBLE_EQ(rig.model.view().groupChart.bars[0].value, 100.0 / 60);
    rig.model.sortBy(4);  // share: of the cost
    EXPECT_EQ(rig.model.view().groupChart.bars[0], (SummaryBar{"(пусто)", 6, "6"}));

    // Only the first groups are drawn, in the order of their texts where the figures are equal.
    rig.source.groups.clear();
    // Twenty-five groups "a" to "y" are equal except "u" at index 20. The current share sort puts
    // "u" first, then the equal groups by text, cut to kTopGroups bars, so "i" closes a list of
    // ten.
    for (char c = 'a'; c < 'a' + 25; ++c) rig.source.groups.push_back({{c}, {}, {1, 1, 1}});
    rig.source.groups[20].figures = {2, 2, 2};
    rig.model.refresh();
    const std::vector<SummaryBar>& bars = rig.model.view().groupChart.bars;
    ASSERT_EQ(bars.size(), SummaryModel::kTopGroups);
    EXPECT_EQ(bars[0].label, "u");
    EXPECT_EQ(bars[1].label, "a");
    EXPECT_EQ(bars.back().label, "i");
}

// The value over a bar is written as the table writes the figure, with the system's decimal
// separator.
TEST(SummaryModelTest, BarValuesAreWrittenAsTheTableWritesThem) {
    struct Case {
        char separator;
        int sortColumn;
        std::string value;
    };
    // 450.5 keeps its one decimal, while 100 s is 1.666… minutes and is rounded to two decimals,
    // giving "1,67". Calls stay whole.
    const Case cases[] = {
        {',', 3, "450,5"},  // cost, as the table's cost column
        {'.', 3, "450.5"},
        {',', 2, "1,67"},  // minutes, two decimals at most
        {',', 1, "3"},     // calls
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.separator) + " " + std::to_string(c.sortColumn));
        CallSummary source;
        source.groups = {{"101", {}, {3, 100, 450.5}}};
        source.totals = source.groups[0].figures;
        SystemFormats formats;
        formats.decimalSeparator = c.separator;
        // Only the fetch callback is given. Sorting and reading the view need neither drill nor
        // export.
        SummaryModel model({[&](OutputColumn) { return source; }, {}, {}}, formats, ':');
        model.sortBy(c.sortColumn);
        ASSERT_EQ(model.view().groupChart.bars.size(), 1u);
        EXPECT_EQ(model.view().groupChart.bars[0].valueText, c.value);
        if (c.sortColumn == 3) {
            EXPECT_EQ(model.row(0)[3], c.value);
        }
    }
}

}  // namespace
}  // namespace velmora
