/*
 * Checks the filter expression builders. rangeExpression writes a column's low and high bounds as
 * two comparisons joined by "and". listExpression writes one equality per value joined by "or",
 * inside an extra outer pair of parentheses. quoteFilterValue doubles every single quote, and both
 * builders apply it to each value. JoinColumnFilters joins the non-empty column entries of a
 * FilterState with "and" into Filter_Text, in column order, except that the entry of the column
 * passed as its own goes last.
 */
#include "filter/column_expression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filter/filter_state.h"

namespace velmora {
namespace {

// Each range column maps to its own field name. Bounds go in quoted as given, with no
// reformatting, so "8:00:00" keeps its single hour digit.
TEST(ColumnExpressionTest, RangeFormOfEachRangeColumn) {
    struct Case {
        int column;
        const char* low;
        const char* high;
        const char* expected;
    };
    const Case cases[] = {
        {kDateColumn, "01.02.2003", "28.02.2003", "(Date>='01.02.2003')and(Date<='28.02.2003')"},
        {kTimeColumn, "8:00:00", "17:30:00", "(Time>='8:00:00')and(Time<='17:30:00')"},
        {kDlitColumn, "0:00:00", "1:00:00", "(Dlit>='0:00:00')and(Dlit<='1:00:00')"},
        {kInNumColumn, "100", "199", "(In_Num>='100')and(In_Num<='199')"},
        {kExtLineColumn, "1", "9", "(Ext_Line>='1')and(Ext_Line<='9')"},
        {kCostColumn, "10", "20", "(Cost>='10')and(Cost<='20')"},
    };
    for (const Case& c : cases) {
        // The expected text labels any failure, so a failing case can be told apart from the
        // others in the loop.
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(rangeExpression(c.column, c.low, c.high), c.expected);
    }
}

TEST(ColumnExpressionTest, ListFormOfEachListColumn) {
    struct Case {
        int column;
        std::vector<std::string> values;
        const char* expected;
    };
    // An empty value still gets its own equality term. A comma in a Cost value passes through as
    // plain text.
    const Case cases[] = {
        {kInNumColumn, {"101", "105"}, "((In_Num='101')or(In_Num='105'))"},
        {kInNumColumn, {"101", "102", ""}, "((In_Num='101')or(In_Num='102')or(In_Num=''))"},
        {kExtLineColumn, {"7"}, "((Ext_Line='7'))"},
        {kPhoneNumColumn, {"84951234567", "112"}, "((Phone_Num='84951234567')or(Phone_Num='112'))"},
        {kBillCodeColumn, {"A"}, "((Bill_Code='A'))"},
        {kCostColumn, {"1,5", "2"}, "((Cost='1,5')or(Cost='2'))"},
        {kDirColumn, {"7"}, "((Dir='7'))"},
        {kPlaceColumn, {"x"}, "((Place='x'))"},
        {kProp1Column, {"a", "b"}, "((Prop_1='a')or(Prop_1='b'))"},
        {kProp2Column, {"z"}, "((Prop_2='z'))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(listExpression(c.column, c.values), c.expected);
    }
}

// A quote would end the value early and break the expression; doubled, the engine reads the
// value back whole (the engine's own tests check the reading).
TEST(ColumnExpressionTest, QuotesAreDoubled) {
    EXPECT_EQ(quoteFilterValue("O'Hara"), "O''Hara");
    // Two quotes come back as four, and a value without quotes comes back unchanged.
    EXPECT_EQ(quoteFilterValue("''"), "''''");
    EXPECT_EQ(quoteFilterValue("plain"), "plain");
    // Quoting also happens inside the builders. A bound ending or starting with a quote therefore
    // shows three quotes in a row: the doubled quote plus the closing or opening delimiter.
    EXPECT_EQ(rangeExpression(kInNumColumn, "a'", "'b"), "(In_Num>='a''')and(In_Num<='''b')");
    const std::vector<std::string> values = {"it's", "x"};
    EXPECT_EQ(listExpression(kDirColumn, values), "((Dir='it''s')or(Dir='x'))");
}

TEST(ColumnExpressionTest, JoinPutsTheOwnColumnLast) {
    FilterState state;
    state.Col_Filter[kDateColumn] = "D";
    state.Col_Filter[kInNumColumn] = "I";
    state.Col_Filter[kCostColumn] = "C";
    struct Case {
        std::optional<int> own;
        const char* expected;
    };
    // With no own column the entries keep column order D, I, C. Naming Date moves D to the end,
    // giving "IandCandD". Naming Cost changes nothing, because Cost is already last.
    const Case cases[] =
        {
            {std::nullopt, "DandIandC"},    {kDateColumn, "IandCandD"},
            {kInNumColumn, "DandCandI"},    {kCostColumn, "DandIandC"},
            {kPhoneNumColumn, "DandIandC"},  // an own column without an entry adds nothing
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Filter_Text is set to a stale value before each join, which shows that the join
        // overwrites it and does not append.
        state.Filter_Text = "stale";
        JoinColumnFilters(state, c.own);
        EXPECT_EQ(state.Filter_Text, c.expected);
    }
}

TEST(ColumnExpressionTest, JoinOfNoEntriesIsEmpty) {
    FilterState state;
    state.Filter_Text = "stale";
    // With no entries at all, the join empties Filter_Text even though an own column is named.
    JoinColumnFilters(state, kDateColumn);
    EXPECT_EQ(state.Filter_Text, "");
    state.Col_Filter[kProp2Column] = "P";
    JoinColumnFilters(state, std::nullopt);
    // A single entry is written alone, with no "and".
    EXPECT_EQ(state.Filter_Text, "P");
}

}  // namespace
}  // namespace velmora
