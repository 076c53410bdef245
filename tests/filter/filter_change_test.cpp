/*
 * Checks two things: applyFilterChange, which writes a FilterChange into a FilterState, and
 * ApplyFilterText, which sets a filter expression on an open Table. A column entry replaces that
 * column's text, and Filter_Text is joined again with that column last. Skip days replace
 * Skip_Day, and an empty change leaves the state equal to what it was. The Table cases use a
 * three-record table created in a temporary directory.
 */
#include "filter/filter_change.h"

#include <gtest/gtest.h>

#include "filter/column_expression.h"
#include "platform/error.h"
#include "small_call_table.h"
#include "support/fixed_today.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

TEST(FilterChangeTest, AColumnEntryJoinsWithThatColumnLast) {
    FilterState state;
    state.Col_Filter[kCostColumn] = "C";
    state.Col_Filter[kDateColumn] = "D";
    FilterChange change;
    change.entry = ColumnEntry{kInNumColumn, "I"};
    // The new In_Num entry is joined after Date and Cost, which keep column order between
    // themselves.
    applyFilterChange(state, change);
    EXPECT_EQ(state.Col_Filter[kInNumColumn], "I");
    EXPECT_EQ(state.Filter_Text, "DandCandI");

    change.entry = ColumnEntry{kDateColumn, "D2"};
    // The same change object is reused. Date now goes last, and the skip days are written as well.
    change.skipDays = std::array<std::int32_t, 7>{1, 0, 0, 0, 0, 0, 0};
    applyFilterChange(state, change);
    EXPECT_EQ(state.Filter_Text, "IandCandD2");
    EXPECT_EQ(state.Skip_Day[0], 1);
}

TEST(FilterChangeTest, NothingChangesWithoutAnything) {
    FilterState state;
    state.Col_Filter[kDirColumn] = "X";
    state.Filter_Text = "stale";
    state.Mask_Text = "1";
    const FilterState before = state;
    applyFilterChange(state, FilterChange{});
    EXPECT_EQ(state, before);
}

class ApplyFilterTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        using test::call;
        // Records 1 and 3 carry In_Num 101, and record 3 has no date. Record 2 carries 102.
        test::createSmallCallTable(table, dir.file("calls.dbf"),
                                   {call(Date{2004, 6, 7}, {{kInNumColumn, "101"}}),
                                    call(Date{2004, 6, 8}, {{kInNumColumn, "102"}}),
                                    call(std::nullopt, {{kInNumColumn, "101"}})});
    }
    test::TempDir dir;
    Table table{{}, test::fixedToday};
};

TEST_F(ApplyFilterTextTest, AppliesWithOrWithoutReopening) {
    const std::vector<std::string> values = {"101"};
    const std::string list = listExpression(kInNumColumn, values);
    // Both paths, with and without reopening, must leave the table open, read-only and filtered by
    // the given text.
    for (const bool reopen : {false, true}) {
        SCOPED_TRACE(reopen);
        ApplyFilterText(table, list, reopen);
        EXPECT_TRUE(table.isOpen());
        EXPECT_TRUE(table.isReadOnly());
        EXPECT_TRUE(table.isFiltered());
        EXPECT_EQ(table.filter(), list);
        EXPECT_EQ(test::shownRecords(table), (std::vector<std::uint32_t>{1, 3}));
        // An empty expression shows all three records again.
        ApplyFilterText(table, "", reopen);
        EXPECT_EQ(table.rowCount(), 3u);
    }
}

// A bad expression fails before anything changes: the table stays open and filtered.
TEST_F(ApplyFilterTextTest, BadExpressionKeepsTheTableAndItsFilter) {
    const std::string good = "(In_Num='102')";
    ApplyFilterText(table, good, false);
    for (const bool reopen : {false, true}) {
        SCOPED_TRACE(reopen);
        // An unbalanced expression throws EngineError in either mode. The earlier filter and its
        // single matching record remain afterward.
        EXPECT_THROW(ApplyFilterText(table, "(In_Num='1'", reopen), EngineError);
        EXPECT_TRUE(table.isOpen());
        EXPECT_EQ(table.filter(), good);
        EXPECT_TRUE(table.isFiltered());
        EXPECT_EQ(test::shownRecords(table), std::vector<std::uint32_t>{2});
    }
}

}  // namespace
}  // namespace velmora
