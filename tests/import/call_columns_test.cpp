/*
 * Tests the call table's column definitions and the table built on them. The stored field list and
 * its one index are pinned entry by entry, since other dBASE readers open these files. Each entry
 * of kCallColumns can carry three numberings: stored field, filter column and target CallColumn.
 * The tests check that each numbering counts each column once with no gaps, and that substituted
 * columns sit hidden right after their sources. A last test creates a table, appends one row and
 * reads its cells back by column name, before and after the table is open.
 */
#include "import/call_columns.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dbase/field_def.h"
#include "dbase/index_def.h"
#include "import/call_row.h"
#include "import/call_table.h"
#include "support/fixed_today.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// Other dBASE readers open call tables: the stored fields are a file format, kept here as
// written down, whatever the shared table says.
TEST(CallColumns, StoredFieldsInFileOrder) {
    // One stored field as the dBASE header holds it; the decimals count is not listed because
    // every field is checked to have none.
    struct Field {
        const char* name;
        FieldType type;
        int length;
    };
    // Thirteen fields in file order: Date is the only date field (8 bytes), Time and Dlit hold 11
    // characters, Phone_Num 40 and every other field 20.
    const Field expected[] = {
        {"Date", FieldType::Date, 8},
        {"Time", FieldType::Character, 11},
        {"Dlit", FieldType::Character, 11},
        {"In_Num", FieldType::Character, 20},
        {"Ext_Line", FieldType::Character, 20},
        {"Phone_Num", FieldType::Character, 40},
        {"Bill_Code", FieldType::Character, 20},
        {"Cost", FieldType::Character, 20},
        {"Dir", FieldType::Character, 20},
        {"Place", FieldType::Character, 20},
        {"Prop_1", FieldType::Character, 20},
        {"Prop_2", FieldType::Character, 20},
        {"Calc", FieldType::Character, 20},
    };
    const std::vector<FieldDef>& fields = CallTable::fields();
    // Asserted rather than expected, so the loop below never indexes past the end of expected.
    ASSERT_EQ(fields.size(), std::size(expected));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(fields[i].name, expected[i].name);
        EXPECT_EQ(fields[i].type, expected[i].type);
        EXPECT_EQ(fields[i].length, expected[i].length);
        EXPECT_EQ(fields[i].decimals, 0);
    }
    // The single index "Ind" is on In_Num and is not unique, so rows sharing an extension number
    // can all be indexed.
    ASSERT_EQ(CallTable::indexes().size(), 1u);
    EXPECT_EQ(CallTable::indexes()[0].name, "Ind");
    EXPECT_EQ(CallTable::indexes()[0].field, "In_Num");
    EXPECT_FALSE(CallTable::indexes()[0].unique);
}

TEST(CallColumns, EveryNumberingCountsEachColumnOnce) {
    // One set per numbering: insert().second is false on a repeat, which is how a number used
    // twice is caught.
    std::set<int> fields, lists, targets;
    for (const CallColumnDef& c : kCallColumns) {
        SCOPED_TRACE(std::string(c.name));
        // A negative field number marks a column with no stored field; such a column takes no part
        // in the field numbering.
        if (c.field >= 0) {
            EXPECT_TRUE(fields.insert(c.field).second);
        }
        if (c.filterColumn >= 0) {
            EXPECT_TRUE(lists.insert(c.filterColumn).second);
            // the filter state numbers its columns by the call table's field order
            EXPECT_EQ(c.filterColumn, c.field);
        }
        // The address comparison makes sure that looking a column up by its CallColumn lands on
        // this very entry, not on a copy or on another entry.
        if (c.target) {
            EXPECT_TRUE(targets.insert(static_cast<int>(*c.target)).second);
            EXPECT_EQ(&callColumnOf(*c.target), &c);
        }
    }
    // Distinct non-negative numbers whose count is N and whose largest is N - 1 can only be 0 to N
    // - 1: for 13 fields, 13 numbers up to 12 leave no gap.
    EXPECT_EQ(static_cast<int>(fields.size()), kCallTableFields);
    EXPECT_EQ(*fields.rbegin(), kCallTableFields - 1);
    EXPECT_EQ(static_cast<int>(lists.size()), kFilterColumns);
    EXPECT_EQ(*lists.rbegin(), kFilterColumns - 1);
    // Together with the uniqueness checks, every CallColumn value is the target of exactly one
    // entry.
    EXPECT_EQ(targets.size(), callColumnCount);
    EXPECT_EQ(callColumnName(CallColumn::Dir), "Dir");
    EXPECT_EQ(callColumnName(CallColumn::Cost), "Cost");
}

// Binding swaps a substituted column in place of its source: each stands right after its
// source, carries the same title and is hidden with width 0 until then.
TEST(CallColumns, SubstitutedColumnsFollowTheirSources) {
    // Indexed, not a range loop, because each substituted column is compared with the entry just
    // before it.
    for (std::size_t i = 0; i < kCallColumns.size(); ++i) {
        const CallColumnDef& c = kCallColumns[i];
        if (c.substitutes.empty()) continue;
        SCOPED_TRACE(std::string(c.name));
        // Asserted so that i - 1 is a valid index; a substituted column in first place would have
        // no source.
        ASSERT_GT(i, 0u);
        const CallColumnDef& source = kCallColumns[i - 1];
        EXPECT_EQ(source.name, c.substitutes);
        EXPECT_EQ(c.grid.title, source.grid.title);
        EXPECT_FALSE(c.grid.shown);
        EXPECT_EQ(c.grid.width, 0);
        // Hidden in the grid, the column still has a data width of 20 and stays out of the filter
        // numbering.
        EXPECT_EQ(c.width, 20);
        EXPECT_EQ(c.filterColumn, -1);
    }
    int sum = 0;
    for (const CallColumnDef& c : kCallColumns) sum += c.grid.width;
    // Hidden substituted columns add 0 to this sum, so only the shown widths make up the 873.
    EXPECT_EQ(sum, 873) << "the grid's scroll range starts from the sum of the widths";
}

TEST(CallTable, ShowsCellsByColumnName) {
    test::TempDir dir;
    CallTable table({}, test::fixedToday);
    // column() answers -1 while no file is open, whatever the name.
    EXPECT_EQ(table.column("In_Num"), -1) << "no table open";
    table.create(dir.file("calls.dbf"));
    CallRow row;
    row.date = Date{2003, 3, 15};
    row.texts[static_cast<std::size_t>(CallColumn::In_Num)] = "101";
    row.texts[static_cast<std::size_t>(CallColumn::Dir)] = "out";
    table.append(row);
    // The table is switched back to reading before rowCount and displayText are used on the row
    // just appended.
    table.backToReading();

    ASSERT_EQ(table.rowCount(), 1);
    // The stored date 2003-03-15 is shown as DD.MM.YYYY, giving "15.03.2003".
    EXPECT_EQ(table.displayText(0, table.column("Date")), "15.03.2003");
    EXPECT_EQ(table.displayText(0, table.column("In_Num")), "101");
    EXPECT_EQ(table.displayText(0, table.column("Dir")), "out");
    // Calc was never set in the row, so its cell reads as empty text.
    EXPECT_EQ(table.displayText(0, table.column("Calc")), "");
    EXPECT_EQ(table.column("Ext_Line_Zam"), -1) << "computed only once bound";
    table.close();
    // After close the names resolve to -1 again, as before create.
    EXPECT_EQ(table.column("Date"), -1);
}

}  // namespace
}  // namespace velmora
