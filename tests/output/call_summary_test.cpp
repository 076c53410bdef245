/*
 * Tests summarizeCalls, which groups a call table's visible rows by one column's stored text, or
 * by the name a bound slot gives it. It adds up calls, seconds and cost per group and in total,
 * and spreads the dated calls over days and hours. sortedGroups orders group positions by a
 * figure, and summaryLines turns groups in that order plus a totals line into text with the given
 * decimal and time separators. writeSummaryCsv writes those lines to a file. The fixture builds
 * the six calls of kCalls for each test, and bindExtensions is called only where names are wanted.
 */
#include "output/call_summary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "output/summary_csv.h"
#include "platform/text_file.h"
#include "substitution/binding_slots.h"
#include "support/call_table_fixture.h"
#include "support/fixed_today.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using test::TestCall;

TestCall call(std::optional<Date> date, const char* time, const char* ext, const char* dlit,
              const char* cost) {
    return {date, {{"Time", time}, {"In_Num", ext}, {"Dlit", dlit}, {"Cost", cost}}};
}

// Six calls worked out by hand: call 3 has a blank cost, call 4 a blank extension, a
// duration the exchange wrote as minutes'seconds and a cost that is not a number, call 5 no
// date and a time that is not one.
const std::vector<TestCall> kCalls = {
    call(Date{2003, 3, 1}, "9:05:07", "101", "0:01:30", "10"),
    call(Date{2003, 3, 1}, "9:40:00", "102", "0:00:45", "2,5"),
    call(Date{2003, 3, 2}, "14:00:00", "101", "1:00:00", ""),
    call(Date{2003, 3, 2}, "23:59:59", "", "0'30", "н/д"),
    call(std::nullopt, "xx", "103", "0:02:00", "7,5"),
    call(Date{2003, 3, 4}, "9:00:00", "101", "0:00:10", "0,1"),
};

class CallSummaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        table = std::make_unique<Table>(SystemFormats{}, test::fixedToday);
        test::createCallTable(*table, m_dir.file("calls.dbf"), kCalls);
        table->reopen(OpenMode::ReadOnly);
    }
    // Binds the extension slot to a table naming 101 and 102 "Бухгалтерия" (103 unnamed).
    void bindExtensions() {
        Table slot({}, test::fixedToday);
        slot.create(m_dir.file("names.dbf"),
                    {FieldDef::character("Keys", 40), FieldDef::character("Values", 40)});
        for (const char* key : {"101", "102"}) {
            slot.append();
            slot.setText(slot.field("Keys"), key);
            slot.setText(slot.field("Values"), utf8ToCp1251("Бухгалтерия"));
            slot.post();
        }
        slot.close();
        bindings.bind(0, m_dir.file("names.dbf"));
    }
    CallSummary summarize(OutputColumn column = OutputColumn::In_Num) const {
        // Groups by In_Num by default, with the fixture's slots and a comma as decimal separator.
        return summarizeCalls(*table, column, &bindings, ',');
    }

    test::TempDir m_dir;
    std::unique_ptr<Table> table;
    BindingSlots bindings;
};

struct ExpectedGroup {
    std::string text;  // UTF-8
    std::vector<std::string> keys;
    SummaryFigures figures;
};

// Group texts are compared after conversion from CP1251 to UTF-8, and costs with EXPECT_DOUBLE_EQ
// since they are doubles added from decimal texts.
void expectGroups(const CallSummary& summary, const std::vector<ExpectedGroup>& expected) {
    ASSERT_EQ(summary.groups.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        const SummaryGroup& group = summary.groups[i];
        EXPECT_EQ(cp1251ToUtf8(group.text), expected[i].text);
        EXPECT_EQ(groupKeys(group), expected[i].keys);
        EXPECT_EQ(group.figures.calls, expected[i].figures.calls);
        EXPECT_EQ(group.figures.seconds, expected[i].figures.seconds);
        EXPECT_DOUBLE_EQ(group.figures.cost, expected[i].figures.cost);
    }
}

TEST_F(CallSummaryTest, GroupsByTheStoredTextOrTheBoundName) {
    struct Case {
        const char* what;
        bool bound;
        std::vector<ExpectedGroup> groups;
    };
    // Worked sums: 101 holds calls 1, 3 and 6, so 90 + 3600 + 10 = 3700 seconds and 10 + 0 + 0.1 =
    // 10.1. The blank group holds call 4, whose duration and cost count as 0 while the call itself
    // counts. Bound, 101 and 102 join under one name with 3 + 1 calls and 3700 + 45 seconds, and
    // 103, having no name, joins the blank group.
    const Case cases[] = {
        {"unbound: one group per extension, the blank one first",
         false,
         {{"", {""}, {1, 0, 0}},
          {"101", {"101"}, {3, 3700, 10.1}},
          {"102", {"102"}, {1, 45, 2.5}},
          {"103", {"103"}, {1, 120, 7.5}}}},
        {"bound: one group per name, the unnamed extensions with the blank one",
         true,
         {{"", {"", "103"}, {2, 120, 7.5}}, {"Бухгалтерия", {"101", "102"}, {4, 3745, 12.6}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases share one fixture, so binding in the second case leaves the first unbound.
        if (c.bound) bindExtensions();
        const CallSummary summary = summarize();
        EXPECT_EQ(summary.bound, c.bound);
        expectGroups(summary, c.groups);
        EXPECT_EQ(summary.totals.calls, 6u);
        EXPECT_EQ(summary.totals.seconds, 3865);
        EXPECT_DOUBLE_EQ(summary.totals.cost, 20.1);
    }
}

TEST_F(CallSummaryTest, SpreadsTheCallsOverDaysAndHours) {
    const CallSummary summary = summarize();
    // Call 5 appears in neither list, so the days count 5 calls and the hours add up to 5: three
    // at hour 9 (9:05, 9:40, 9:00), one at 14 and one at 23.
    const std::vector<DayCalls> days = {{{2003, 3, 1}, 2}, {{2003, 3, 2}, 2}, {{2003, 3, 4}, 1}};
    EXPECT_EQ(summary.days, days);
    std::array<std::size_t, 24> hours{};
    hours[9] = 3;
    hours[14] = 1;
    hours[23] = 1;
    EXPECT_EQ(summary.hours, hours);
}

TEST_F(CallSummaryTest, CountsOnlyTheVisibleRows) {
    // Records 1 and 6 are both on 101: 2 calls, 90 + 10 = 100 seconds and cost 10.1, spread over
    // two days.
    table->setFilterRecord([](const Table&, std::uint32_t r) { return r == 1 || r == 6; });
    table->setFiltered(true);
    const CallSummary summary = summarize();
    expectGroups(summary, {{"101", {"101"}, {2, 100, 10.1}}});
    EXPECT_EQ(summary.totals, summary.groups[0].figures);
    EXPECT_EQ(summary.days.size(), 2u);

    // With nothing visible there are no groups and the totals are zero, and the totals line's
    // share is "0" rather than a division by zero.
    table->setFilterRecord([](const Table&, std::uint32_t) { return false; });
    table->refresh();
    const CallSummary none = summarize();
    EXPECT_TRUE(none.groups.empty());
    EXPECT_EQ(none.totals, SummaryFigures{});
    EXPECT_EQ(summaryLines(none, {}, {}).back().share, "0");
}

TEST_F(CallSummaryTest, SharesAddUpToTheWhole) {
    for (const bool priced : {true, false}) {
        SCOPED_TRACE(priced ? "shares of the cost" : "shares of the calls before pricing");
        CallSummary summary = summarize();
        if (!priced) {
            for (SummaryGroup& g : summary.groups) g.figures.cost = 0;
            summary.totals.cost = 0;
        }
        // Shares are of the cost when the total cost is not zero, and of the calls otherwise.
        // Group 1 is 101, since the groups come in text order with the blank one first, so its
        // share is 10.1 / 20.1 * 100 ≈ 50.25 or 3 / 6 = 50.
        EXPECT_EQ(shareBasis(summary.totals), priced ? SummaryFigure::Cost : SummaryFigure::Calls);
        double sum = 0;
        for (const SummaryGroup& g : summary.groups) sum += sharePercent(g.figures, summary.totals);
        EXPECT_NEAR(sum, 100, 1e-9);
        EXPECT_NEAR(sharePercent(summary.groups[1].figures, summary.totals),
                    priced ? 10.1 * 100 / 20.1 : 50, 1e-9);
    }
}

TEST_F(CallSummaryTest, OrdersTheGroupsByEachFigure) {
    const CallSummary summary = summarize();  // "", 101, 102, 103
    struct Case {
        SummaryOrder order;
        std::vector<std::size_t> positions;
    };
    // Positions index the groups "", 101, 102, 103, with calls 1, 3, 1, 1, seconds 0, 3700, 45,
    // 120 and cost 0, 10.1, 2.5, 7.5. Ascending by share follows cost: 0, 12.44, 37.31, 50.25
    // gives 0, 2, 3, 1.
    const Case cases[] = {
        {{SummaryFigure::Text, true}, {0, 1, 2, 3}},
        {{SummaryFigure::Text, false}, {3, 2, 1, 0}},
        {{SummaryFigure::Calls, false}, {1, 0, 2, 3}},  // ties keep the text order
        {{SummaryFigure::Calls, true}, {0, 2, 3, 1}},
        {{SummaryFigure::Duration, false}, {1, 3, 2, 0}},
        {{SummaryFigure::Cost, false}, {1, 3, 2, 0}},
        {{SummaryFigure::Share, true}, {0, 2, 3, 1}},
    };
    for (const Case& c : cases) {
        // figure * 2 + ascending gives each order its own trace number.
        SCOPED_TRACE(static_cast<int>(c.order.figure) * 2 + c.order.ascending);
        EXPECT_EQ(sortedGroups(summary, c.order), c.positions);
    }
}

TEST_F(CallSummaryTest, LinesWriteTheFiguresAndTheTotals) {
    const CallSummary summary = summarize();
    const std::vector<SummaryLine> lines =
        summaryLines(summary, sortedGroups(summary, {SummaryFigure::Cost, false}), {',', ':'});
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], (SummaryLine{"101", "3", "1:01:40", "10,1", "50,25"}));
    EXPECT_EQ(lines[3], (SummaryLine{utf8ToCp1251("(пусто)"), "1", "0:00:00", "0", "0"}));
    EXPECT_EQ(lines[4], (SummaryLine{utf8ToCp1251("Итого"), "6", "1:04:25", "20,1", "100"}));
}

TEST_F(CallSummaryTest, GroupsByEveryColumnOffered) {
    // Each offered column must map back from its stored name, and grouping by it must still place
    // all six calls, blank or unnamed texts included.
    for (const OutputColumn column : kSummaryColumns) {
        SCOPED_TRACE(std::string(storedColumnName(column)));
        EXPECT_EQ(summaryColumnNamed(storedColumnName(column)), column);
        const CallSummary summary = summarize(column);
        std::size_t calls = 0;
        for (const SummaryGroup& g : summary.groups) calls += g.figures.calls;
        EXPECT_EQ(calls, 6u);
    }
    // Names match exactly: Cost is not offered, and the lowercase "in_num" is refused.
    EXPECT_EQ(summaryColumnNamed("Cost"), std::nullopt);
    EXPECT_EQ(summaryColumnNamed("in_num"), std::nullopt);
}

TEST_F(CallSummaryTest, CsvFileHasTheCallExportsForm) {
    const CallSummary summary = summarize();
    const std::vector<SummaryLine> lines =
        summaryLines(summary, sortedGroups(summary, {SummaryFigure::Text, true}), {',', ':'});
    const std::string path = m_dir.file("summary.csv");
    const CsvResult result = writeSummaryCsv(lines, path, table->path());
    EXPECT_EQ(result.status, CsvStatus::Written);
    EXPECT_EQ(result.rows, 5u);
    // Lines are CP1251 text, with fields split by semicolons and ended by CR LF. 102's share is
    // 2.5 / 20.1 * 100 = 12.437…, written 12,44.
    EXPECT_EQ(*readWholeFile(path), utf8ToCp1251("(пусто);1;0:00:00;0;0\r\n"
                                                 "101;3;1:01:40;10,1;50,25\r\n"
                                                 "102;1;0:00:45;2,5;12,44\r\n"
                                                 "103;1;0:02:00;7,5;37,31\r\n"
                                                 "Итого;6;1:04:25;20,1;100\r\n"));

    // The call table's own files are never overwritten.
    for (const char* own : {"calls.dbf", "calls.mdx"}) {
        SCOPED_TRACE(own);
        const std::optional<std::string> before = readWholeFile(m_dir.file(own));
        // Given the table's path, writing over the table file or its index reports NotCreated, and
        // the bytes read back must equal those read before.
        EXPECT_EQ(writeSummaryCsv(lines, m_dir.file(own), table->path()).status,
                  CsvStatus::NotCreated);
        EXPECT_EQ(readWholeFile(m_dir.file(own)), before);
    }
}

}  // namespace
}  // namespace velmora
