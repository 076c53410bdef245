/*
 * Checks the range filter dialog model, which builds (Column>='lower')and(Column<='upper') from
 * two typed bounds. On ok(), on a column with a lookup and a bound map, a bound typed as a name is
 * replaced by its key, and the change also asks to wait a second and refresh the count. Enter
 * takes the bounds as typed. Cancel and Escape give the column's list back to all.
 */
#include "filter/range_filter_model.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"
#include "substitution/substitution_map.h"

namespace velmora {
namespace {

RangeFilterModel filled(int column, const SubstitutionMap* bound, const std::string& lower,
                        const std::string& upper) {
    RangeFilterModel model(column, bound);
    model.setLower(lower);
    model.setUpper(upper);
    return model;
}

// 101 and 120 share a name, so a lookup by name must choose between them. "1'9" tests quote
// doubling. The map is static so the Case pointers stay valid.
const SubstitutionMap& departments() {
    static const SubstitutionMap map({{"101", utf8ToCp1251("Бухгалтерия")},
                                      {"150", utf8ToCp1251("Склад")},
                                      {"120", utf8ToCp1251("Бухгалтерия")},
                                      {"1'9", "Quote"}});
    return map;
}

TEST(RangeFilterModelTest, EmptyBoundIsRefused) {
    // Either bound left empty is refused, through both ok() and Enter.
    for (const auto& [lower, upper] : {std::pair{"", "2"}, {"1", ""}, {"", ""}}) {
        const RangeFilterModel model = filled(kInNumColumn, nullptr, lower, upper);
        const DialogOutcome refused =
            DialogOutcome::refuse("Введены не все элементы диапазона!", "Сообщение");
        EXPECT_EQ(model.ok(), refused);
        EXPECT_EQ(model.keyDown(kKeyEnter), refused);
    }
}

TEST(RangeFilterModelTest, OkLooksTypedNamesUpOnABoundColumn) {
    const std::string accounts = utf8ToCp1251("Бухгалтерия");
    const std::string store = utf8ToCp1251("Склад");
    struct Case {
        const char* what;
        int column;
        const SubstitutionMap* bound;
        std::string lower, upper;
        std::string expected;
        bool reopen;
    };
    // The range takes 120, the last row with the name, where the list model takes the first. A
    // name that no row has stays as typed. Cost does no lookup even with a map, so reopen stays
    // false there. The comparisons are on text, so the numbers are quoted too.
    const Case cases[] = {
        {"unbound", kInNumColumn, nullptr, "100", "199", "(In_Num>='100')and(In_Num<='199')",
         false},
        {"two names: the last row of a name wins", kInNumColumn, &departments(), accounts, store,
         "(In_Num>='120')and(In_Num<='150')", true},
        {"a name no row has stays as typed", kExtLineColumn, &departments(), "100", store,
         "(Ext_Line>='100')and(Ext_Line<='150')", true},
        {"a key with a quote", kInNumColumn, &departments(), "Quote", "2",
         "(In_Num>='1''9')and(In_Num<='2')", true},
        {"Cost has no lookup", kCostColumn, &departments(), accounts, "20",
         "(Cost>='" + accounts + "')and(Cost<='20')", false},
        {"text range on Cost", kCostColumn, nullptr, "10", "20", "(Cost>='10')and(Cost<='20')",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilterChange expected;
        expected.entry = ColumnEntry{c.column, c.expected};
        expected.filtering = TableFiltering::Apply;
        expected.reopen = c.reopen;
        expected.waitOneSecond = true;
        expected.refreshCount = true;
        EXPECT_EQ(filled(c.column, c.bound, c.lower, c.upper).ok(),
                  DialogOutcome::closeWith(expected));
    }
}

// Enter takes the bounds as typed even on a bound column, and neither waits nor counts.
TEST(RangeFilterModelTest, EnterAppliesTheTypedBounds) {
    const std::string accounts = utf8ToCp1251("Бухгалтерия");
    const RangeFilterModel model = filled(kInNumColumn, &departments(), accounts, "199");
    // Only the entry and filtering are set, so reopen, waitOneSecond and refreshCount are all
    // expected to be false.
    FilterChange expected;
    expected.entry = ColumnEntry{kInNumColumn, "(In_Num>='" + accounts + "')and(In_Num<='199')"};
    expected.filtering = TableFiltering::Apply;
    EXPECT_EQ(model.keyDown(kKeyEnter), DialogOutcome::closeWith(expected));
}

TEST(RangeFilterModelTest, CancelAndEscapePutTheColumnsListBack) {
    for (int column : {kInNumColumn, kExtLineColumn, kCostColumn}) {
        SCOPED_TRACE(column);
        // The filled bounds do not matter to cancel or Escape.
        const RangeFilterModel model = filled(column, nullptr, "1", "2");
        FilterChange back;
        back.listToAll = column;
        EXPECT_EQ(model.cancel(), DialogOutcome::closeWith(back));
        EXPECT_EQ(model.keyDown(kKeyEscape), DialogOutcome::closeWith(back));
        // A typed character returns an empty outcome and leaves the dialog open.
        EXPECT_EQ(model.keyDown('1'), DialogOutcome{});
    }
}

}  // namespace
}  // namespace velmora
