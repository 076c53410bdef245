#include "filter/record_filter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "filter/column_expression.h"
#include "filter/filter_change.h"
#include "filter/mask.h"
#include "platform/codepage.h"
#include "small_call_table.h"
#include "substitution/substitution_map.h"
#include "support/fixed_today.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// 7 to 13 June 2004, Monday to Sunday.
constexpr Date kMonday{2004, 6, 7};
constexpr Date kTuesday{2004, 6, 8};
constexpr Date kSaturday{2004, 6, 12};
constexpr Date kSunday{2004, 6, 13};

FilterState skipping(std::initializer_list<std::pair<int, int>> days) {
    FilterState s;
    for (const auto& [day, value] : days) s.Skip_Day[static_cast<std::size_t>(day)] = value;
    return s;
}

FilterState masked(const std::string& mask) {
    FilterState s;
    CompileMask(s, mask);
    s.Mask_Text = mask;
    return s;
}

TEST(RecordFilterTest, WeekdayRule) {
    const FilterState weekend = skipping({{0, 1}, {6, 1}});
    const FilterState two = skipping({{1, 2}, {6, -1}});
    struct Case {
        const char* what;
        const FilterState& state;
        bool rangeMode;
        Date date;
        bool shown;
    };
    const Case cases[] = {
        {"Saturday hidden", weekend, true, kSaturday, false},
        {"Sunday hidden", weekend, true, kSunday, false},
        {"Monday shown", weekend, true, kMonday, true},
        {"date list on Все...", weekend, false, kSunday, true},
        {"value 2 does not hide", two, true, kMonday, true},
        {"value -1 does not hide", two, true, kSaturday, true},
        {"other days", two, true, kTuesday, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RecordFilter filter(c.state, c.rangeMode, false, nullptr);
        EXPECT_EQ(filter.accepts(c.date, "123"), c.shown);
    }
}

TEST(RecordFilterTest, StoredDatesGiveTheirWeekday) {
    struct Case {
        const char* stored;
        int weekday;
    };
    const Case cases[] = {{"20040607", 1},  {"20040613", 0},  {"20040612", 6}, {"20000229", 2},
                          {"19000301", 4},  {"", -1},         {"2004060", -1}, {"20041301", -1},
                          {"20040230", -1}, {"2004 6 7", -1}, {"00000101", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(storedDateWeekday(c.stored), c.weekday);
    }
}

// The fast reading of stored dates agrees with the calendar on every day of years around the
// century and leap-year rules.
TEST(RecordFilterTest, StoredDateWeekdayAgreesWithTheCalendar) {
    for (const int year : {1, 4, 100, 1600, 1700, 1899, 1900, 2000, 2003, 2004, 2100, 9999}) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 31; ++day) {
                char stored[9];
                std::snprintf(stored, sizeof stored, "%04d%02d%02d", year, month, day);
                SCOPED_TRACE(stored);
                const int expected =
                    isValidDate(year, month, day) ? weekday({year, month, day}) - 1 : -1;
                ASSERT_EQ(storedDateWeekday(stored), expected);
            }
        }
    }
}

// A call without a date has no weekday: even with every day left out it stays, here; the
// date range of the expression is what hides it (see the table test below).
TEST(RecordFilterTest, EmptyDateIsNotTestedAgainstWeekdays) {
    const FilterState all = skipping({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}});
    const RecordFilter filter(all, true, false, nullptr);
    EXPECT_TRUE(filter.accepts(std::nullopt, "1"));
    EXPECT_TRUE(filter.acceptsStored("", "1"));
    EXPECT_FALSE(filter.accepts(kMonday, "1"));
    EXPECT_FALSE(filter.acceptsStored("20040607", "1"));
}

TEST(RecordFilterTest, MaskOnRawOrSubstitutedNumber) {
    const SubstitutionMap names({{"84951111111", "Moscow office"},
                                 {"84952222222", "8495 desk"},
                                 {"84951111111", "Second name"}});
    const FilterState mask = masked("8495x%");
    struct Case {
        const char* what;
        const SubstitutionMap* bound;
        const char* phone;
        bool shown;
    };
    const Case cases[] = {
        {"unbound, fits", nullptr, "84951111111", true},
        {"unbound, does not fit", nullptr, "84991111111", false},
        {"bound, the name is tested, not the number", &names, "84951111111", false},
        {"bound, a name that fits", &names, "84952222222", true},
        {"bound, no key: the number itself", &names, "84953333333", true},
        {"bound, no key, does not fit", &names, "812", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RecordFilter filter(mask, false, true, c.bound);
        EXPECT_EQ(filter.accepts(kMonday, c.phone), c.shown);
    }
}

TEST(RecordFilterTest, MaskOnlyWhilePhoneListShowsMask) {
    const RecordFilter off(masked("8x%"), false, false, nullptr);
    EXPECT_TRUE(off.accepts(kMonday, "123"));
    EXPECT_TRUE(off.acceptsEveryRow());
    const RecordFilter on(masked("8x%"), false, true, nullptr);
    EXPECT_FALSE(on.accepts(kMonday, "123"));
    EXPECT_FALSE(on.acceptsEveryRow());
    // Weekday flags without the range mode ask nothing either.
    EXPECT_TRUE(RecordFilter(skipping({{1, 1}}), false, false, nullptr).acceptsEveryRow());
    EXPECT_FALSE(RecordFilter(skipping({{1, 1}}), true, false, nullptr).acceptsEveryRow());
}

// The record filter's state is copied: a later change of the filter state does not reach a
// callback already handed to the engine.
TEST(RecordFilterTest, KeepsItsOwnCopyOfTheMask) {
    FilterState state = masked("12x4");
    const RecordFilter filter(state, false, true, nullptr);
    state.Mask_Text.clear();
    state.Mask_Parts.clear();
    EXPECT_TRUE(filter.accepts(kMonday, "1294"));
}

class RecordFilterTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        using test::call;
        test::createSmallCallTable(
            table, dir.file("calls.dbf"),
            {
                call(kMonday, {{kCostColumn, "15"}, {kPhoneNumColumn, "84951234567"}}),
                call(kSaturday, {{kCostColumn, "100"}, {kPhoneNumColumn, "84951234567"}}),
                call(kSunday, {{kCostColumn, "2"}, {kPhoneNumColumn, "84991234567"}}),
                call(kTuesday, {{kCostColumn, "9"}, {kPhoneNumColumn, "8495"}}),
                call(std::nullopt, {{kCostColumn, "12"}, {kPhoneNumColumn, "84950000000"}}),
                call(kTuesday, {{kCostColumn, "O'Neil"}, {kPhoneNumColumn, "101"}}),
            });
    }

    /// Applies the state's expression (joined with no own column) and the record filter.
    std::vector<std::uint32_t> shown(FilterState state, bool rangeMode, bool maskInForce,
                                     const SubstitutionMap* boundPhone = nullptr) {
        JoinColumnFilters(state, std::nullopt);
        table.setFilterRecord(
            Table1FilterRecord(RecordFilter(state, rangeMode, maskInForce, boundPhone), table));
        ApplyFilterText(table, state.Filter_Text, false);
        return test::shownRecords(table);
    }

    test::TempDir dir;
    Table table{{}, test::fixedToday};
};

TEST_F(RecordFilterTableTest, CostRangeComparesText) {
    FilterState s;
    s.Col_Filter[kCostColumn] = rangeExpression(kCostColumn, "10", "20");
    // 15, 100, 2 and 12 lie in the text range; 9 and O'Neil do not.
    EXPECT_EQ(shown(s, false, false), (std::vector<std::uint32_t>{1, 2, 3, 5}));
}

TEST_F(RecordFilterTableTest, QuotedValueMatchesExactly) {
    FilterState s;
    const std::vector<std::string> values = {"O'Neil"};
    s.Col_Filter[kCostColumn] = listExpression(kCostColumn, values);
    EXPECT_EQ(shown(s, false, false), std::vector<std::uint32_t>{6});
}

// The expression treats a blank date as before every date, so a date range hides the row
// without a date; the weekday flags then hide Saturday and Sunday among the dated ones.
TEST_F(RecordFilterTableTest, DateRangeHidesTheUndatedRowAndWeekdaysFollowTheRange) {
    FilterState s = skipping({{0, 1}, {6, 1}});
    s.Col_Filter[kDateColumn] = rangeExpression(kDateColumn, "01.06.2004", "30.06.2004");
    EXPECT_EQ(shown(s, true, false), (std::vector<std::uint32_t>{1, 4, 6}));
    // The date list back on "Все...": the range keeps hiding the undated row, the weekdays
    // are no longer left out.
    EXPECT_EQ(shown(s, false, false), (std::vector<std::uint32_t>{1, 2, 3, 4, 6}));
    // Range mode without a range (a loaded file with an empty line 1): the weekdays are
    // left out and the undated row shows.
    s.Col_Filter[kDateColumn].clear();
    EXPECT_EQ(shown(s, true, false), (std::vector<std::uint32_t>{1, 4, 5, 6}));
}

TEST_F(RecordFilterTableTest, MaskWithBoundPhoneTestsTheName) {
    const SubstitutionMap names({{"84951234567", utf8ToCp1251("Склад")}, {"8495", "84950"}});
    const FilterState s = masked("8495x%");
    EXPECT_EQ(shown(s, false, true), (std::vector<std::uint32_t>{1, 2, 5}));
    EXPECT_EQ(shown(s, false, true, &names), (std::vector<std::uint32_t>{4, 5}));
}

}  // namespace
}  // namespace velmora
