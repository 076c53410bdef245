/*
 * Checks the text CallCells gives for each grid cell of a call table: source columns show the
 * stored text, while substituted columns look up the row's source value in the table bound to that
 * column's slot. CallCells is built over a CallTable and a BindingSlots, and the tests call
 * refresh after the table is opened, closed or filtered.
 */
#include "substitution/call_cells.h"

#include <gtest/gtest.h>

#include "dbase/table.h"
#include "platform/codepage.h"
#include "substitution/substitution_table.h"
#include "support/call_table_fixture.h"
#include "support/fixed_today.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// Finds a column's index in kCallColumns by name; an unknown name records a test failure and falls
// back to column 0 so the test can go on.
std::size_t gridColumn(std::string_view name) {
    for (std::size_t i = 0; i < kCallColumns.size(); ++i)
        if (kCallColumns[i].name == name) return i;
    ADD_FAILURE() << "no grid column " << name;
    return 0;
}

// Three calls in a call table, and a substitution table for each slot.
class CallCellsTest : public ::testing::Test {
protected:
    // The third call has no phone number and key 101 appears twice in the names table; the call
    // table is opened last, once every table is written.
    CallCellsTest() {
        Table table({}, test::fixedToday);
        test::createCallTable(
            table, path,
            {{Date{2003, 3, 1}, {{"In_Num", "101"}, {"Ext_Line", "1"}, {"Phone_Num", "2345678"}}},
             {Date{2003, 3, 2}, {{"In_Num", "102"}, {"Ext_Line", "2"}, {"Phone_Num", "5551234"}}},
             {Date{2003, 3, 3}, {{"In_Num", "103"}, {"Ext_Line", "1"}}}});
        table.close();
        writePairs(names,
                   {{"101", utf8ToCp1251("Бухгалтерия")},
                    {"102", utf8ToCp1251("Отдел материально-технического снабжения")},
                    {"101", utf8ToCp1251("Дирекция")}},
                   PairWrite::Replace, test::fixedToday);
        writePairs(lines, {{"1", utf8ToCp1251("Городская 1")}}, PairWrite::Replace,
                   test::fixedToday);
        writePairs(subscribers, {{"5551234", utf8ToCp1251("Поставщик")}}, PairWrite::Replace,
                   test::fixedToday);
        calls.openForReading(path);
    }

    // Reads every row of one grid column through cells and converts each text to UTF-8 for
    // comparison.
    std::vector<std::string> column(std::string_view name) {
        std::vector<std::string> texts;
        for (std::size_t row = 0; row < static_cast<std::size_t>(calls.rowCount()); ++row)
            texts.push_back(cp1251ToUtf8(cells.text(row, gridColumn(name))));
        return texts;
    }

    test::TempDir dir;
    std::string path = dir.file("calls.dbf");
    std::string names = dir.file("names.dbf");
    std::string lines = dir.file("lines.dbf");
    std::string subscribers = dir.file("subscribers.dbf");
    // cells is built from calls and bindings, so those are declared, and thus constructed, before
    // it.
    CallTable calls{{}, test::fixedToday};
    BindingSlots bindings;
    CallCells cells{calls, bindings};
};

using Texts = std::vector<std::string>;

TEST_F(CallCellsTest, SubstitutedColumnsShowTheBoundSlotsTexts) {
    cells.refresh();
    // Unbound: the substituted columns are blank, the stored Calc field included.
    EXPECT_EQ(column("Calc"), (Texts{"", "", ""}));
    EXPECT_EQ(column("Ext_Line_Zam"), (Texts{"", "", ""}));
    EXPECT_EQ(column("In_Num"), (Texts{"101", "102", "103"}));

    // Bindings made after the refresh show in the next reads with no further refresh.
    bindings.bind(0, names);
    bindings.bind(1, lines);
    bindings.bind(2, subscribers);

    // The first row of a key wins, values are cut to 20 characters, no row gives a blank.
    EXPECT_EQ(column("Calc"), (Texts{"Бухгалтерия", "Отдел материально-те", ""}));
    EXPECT_EQ(column("Ext_Line_Zam"), (Texts{"Городская 1", "", "Городская 1"}));
    EXPECT_EQ(column("Phone_Num_Zam"), (Texts{"", "Поставщик", ""}));
    // The source columns still read their own texts.
    EXPECT_EQ(column("In_Num"), (Texts{"101", "102", "103"}));
    EXPECT_EQ(column("Date"), (Texts{"01.03.2003", "02.03.2003", "03.03.2003"}));

    // Unbinding likewise blanks the column without a refresh.
    bindings.unbind(1);
    EXPECT_EQ(column("Ext_Line_Zam"), (Texts{"", "", ""}));
}

TEST_F(CallCellsTest, BindingsOutlastClosingAndOpeningTheTable) {
    bindings.bind(0, names);
    cells.refresh();
    calls.close();
    // With the table closed, a cell gives an empty text.
    cells.refresh();
    EXPECT_EQ(cells.text(0, gridColumn("Calc")), "");

    // Reopening the file and refreshing brings the substitutes back, since the slot stayed bound.
    calls.openForReading(path);
    cells.refresh();
    EXPECT_EQ(column("Calc"), (Texts{"Бухгалтерия", "Отдел материально-те", ""}));
}

TEST_F(CallCellsTest, FilteredRowsShowTheirOwnSubstitutes) {
    bindings.bind(0, names);
    // The filter leaves only the call with In_Num 102, which becomes row 0 of the grid.
    calls.table().setFilter("In_Num='102'");
    calls.table().setFiltered(true);
    cells.refresh();
    EXPECT_EQ(column("Calc"), (Texts{"Отдел материально-те"}));
}

}  // namespace
}  // namespace velmora
