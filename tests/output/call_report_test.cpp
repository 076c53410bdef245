/*
 * Tests the call report over a read-only call table. reportTotals counts the visible rows and adds
 * their costs, and countLabel and totalLabel write those figures. CallReportLines gives each
 * visible row's column texts, with bound slots replacing stored values by names from a lookup
 * table. reportStamp writes a date and time in the system formats. make rebuilds the table for
 * each case, and showOnly then hides rows by record number.
 */
#include "output/call_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "substitution/binding_slots.h"
#include "support/call_table_fixture.h"
#include "support/fixed_today.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using test::TestCall;

TestCall call(const char* phone, const char* cost, const char* ext = "101") {
    return {Date{2003, 3, 1},
            {{"Time", "9:05:07"},
             {"In_Num", ext},
             {"Ext_Line", "12"},
             {"Phone_Num", phone},
             {"Cost", cost},
             {"Place", "Москва"}}};
}

SystemFormats withSeparator(char decimalSeparator) {
    SystemFormats f;
    f.decimalSeparator = decimalSeparator;
    return f;
}

class CallReportTest : public ::testing::Test {
protected:
    void make(const std::vector<TestCall>& calls, const SystemFormats& formats = {}) {
        table = std::make_unique<Table>(formats, test::fixedToday);
        test::createCallTable(*table, m_dir.file("calls.dbf"), calls);
        table->reopen(OpenMode::ReadOnly);
    }
    void showOnly(std::vector<std::uint32_t> records) {
        // The filter keeps records whose 1-based number is listed; the vector is copied into the
        // lambda so it outlives showOnly.
        table->setFilterRecord([records](const Table&, std::uint32_t r) {
            return std::find(records.begin(), records.end(), r) != records.end();
        });
        table->setFiltered(true);
    }
    std::pair<std::string, std::string> labels(char decimalSeparator = ',') const {
        // The totals are read and written with one decimal separator, which should match the
        // formats the table was made with.
        const ReportTotals totals = reportTotals(*table, decimalSeparator);
        return {countLabel(totals.count), totalLabel(totals.total, decimalSeparator)};
    }

    test::TempDir m_dir;
    std::unique_ptr<Table> table;
};

TEST_F(CallReportTest, LabelsCountAndAddTheVisibleCosts) {
    struct Case {
        const char* what;
        char separator;
        std::vector<const char*> costs;
        std::vector<std::uint32_t> shown;  // empty: no filter
        std::pair<std::string, std::string> expected;
    };
    // A blank cost still counts as a row but adds nothing: 5 + 1.5 = 6.5 over 3 rows. Under a
    // comma separator "1.5" is no number, so only 2 is added. Showing {1, 3} sums 5 and 1.5 and
    // skips the 100, and a filter matching no record gives count 0 and total "0".
    const Case cases[] = {
        {"costs 5, blank and 1,5", ',', {"5", "", "1,5"}, {}, {"Всего 3 записей", "Итого 6,5"}},
        {"the same on a point locale", '.', {"5", "", "1.5"}, {}, {"Всего 3 записей", "Итого 6.5"}},
        {"costs that are not numbers add nothing",
         ',',
         {"abc", "1.5", "2"},
         {},
         {"Всего 3 записей", "Итого 2"}},
        {"hidden rows are neither counted nor summed",
         ',',
         {"5", "100", "1,5"},
         {1, 3},
         {"Всего 2 записей", "Итого 6,5"}},
        {"no visible row", ',', {"5"}, {99}, {"Всего 0 записей", "Итого 0"}},
        {"an empty table", ',', {}, {}, {"Всего 0 записей", "Итого 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TestCall> calls;
        for (const char* cost : c.costs) calls.push_back(call("2345678", cost));
        make(calls, withSeparator(c.separator));
        if (!c.shown.empty()) showOnly(c.shown);
        EXPECT_EQ(labels(c.separator), c.expected);
    }
}

// Ten thousand costs of 0,1 add up to 1000, not to 1000,00000000016 as a plain running sum
// of the parsed numbers would.
TEST_F(CallReportTest, ManySmallCostsAddUpExactly) {
    make(std::vector<TestCall>(10000, call("2345678", "0,1")));
    EXPECT_EQ(labels().second, "Итого 1000");
}

TEST_F(CallReportTest, LinesShowTheVisibleRowsAndFollowTheBindings) {
    make({call("84951234567", "5", "101"), call("2345678", "1", "102"),
          call("84957654321", "2,5", "103")});
    test::TempDir slotDir;
    Table slot({}, test::fixedToday);
    // Maps keys to names; the values are stored in CP1251.
    slot.create(slotDir.file("names.dbf"),
                {FieldDef::character("Keys", 40), FieldDef::character("Values", 40)});
    for (const auto& [key, value] :
         {std::pair{"84951234567", "Дирекция"}, std::pair{"101", "Бухгалтерия"}}) {
        slot.append();
        slot.setText(slot.field("Keys"), key);
        slot.setText(slot.field("Values"), utf8ToCp1251(value));
        slot.post();
    }
    slot.reopen(OpenMode::ReadOnly);
    // "Calc" looks up In_Num and "Phone_Num_Zam" looks up Phone_Num through the Keys and Values
    // fields of the slot table.
    table->setLookup({"Calc", "In_Num", &slot, "Keys", "Values", 20});
    table->setLookup({"Phone_Num_Zam", "Phone_Num", &slot, "Keys", "Values", 20});
    showOnly({1, 3});

    struct Case {
        const char* what;
        BoundFlags bound;
        std::vector<std::string> extensions, numbers;
    };
    // BoundFlags cover slots 1 to 3: slot 1 substitutes In_Num and slot 3 substitutes Phone_Num. A
    // bound slot shows the name, or a blank where the key has none, as for record 3's number and
    // extension 103.
    const Case cases[] = {
        {"unbound", {false, false, false}, {"101", "103"}, {"84951234567", "84957654321"}},
        {"slot 3 bound", {false, false, true}, {"101", "103"}, {"Дирекция", ""}},
        {"slot 1 bound", {true, false, false}, {"Бухгалтерия", ""}, {"84951234567", "84957654321"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CallReportLines lines(*table, c.bound);
        ASSERT_EQ(lines.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(lines.text(i, OutputColumn::In_Num), c.extensions[i]);
            EXPECT_EQ(lines.text(i, OutputColumn::Phone_Num), c.numbers[i]);
        }
    }
    // Slot 2 bound with no substituted column on the table: blank, as a closed slot gives.
    EXPECT_EQ(CallReportLines(*table, {false, true, false}).text(0, OutputColumn::Ext_Line), "");

    // The program's binding slots: slot 3 bound prints the name, unbound the number.
    BindingSlots bindings;
    EXPECT_EQ(CallReportLines(*table, bindings).text(0, OutputColumn::Phone_Num), "84951234567");
    // BindingSlots counts from 0, so bind(2, …) binds slot 3; unbinding brings back the stored
    // number.
    bindings.bind(2, slotDir.file("names.dbf"));
    const CallReportLines named(*table, bindings);
    EXPECT_EQ(named.text(0, OutputColumn::Phone_Num), "Дирекция");
    EXPECT_EQ(named.text(1, OutputColumn::Phone_Num), "");
    EXPECT_EQ(named.text(0, OutputColumn::In_Num), "101");
    bindings.unbind(2);
    EXPECT_EQ(CallReportLines(*table, bindings).text(0, OutputColumn::Phone_Num), "84951234567");

    const CallReportLines lines(*table, {false, false, false});
    EXPECT_EQ(lines.text(1, OutputColumn::Date), "01.03.2003");
    EXPECT_EQ(lines.text(1, OutputColumn::Time), "9:05:07");
    EXPECT_EQ(lines.text(1, OutputColumn::Cost), "2,5");
    EXPECT_EQ(lines.text(1, OutputColumn::Place), "Москва");
    EXPECT_EQ(lines.text(1, OutputColumn::Dir), "");
}

TEST(ReportStampTest, ShortDateAndLongTime) {
    SystemFormats us;
    us.shortDateFormat = "M/d/yyyy";
    us.dateSeparator = '/';
    // The hour is not padded and the fourth time field is not written; the time separator comes
    // from the last argument, not from the formats.
    EXPECT_EQ(reportStamp({2003, 3, 1}, {9, 5, 7, 0}, SystemFormats{}, ':'), "01.03.2003 9:05:07");
    EXPECT_EQ(reportStamp({2003, 3, 1}, {19, 5, 7, 0}, us, '.'), "3/1/2003 19.05.07");
}

}  // namespace
}  // namespace velmora
