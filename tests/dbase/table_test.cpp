/*
 * Tests the Table class from creation through reading, writing, indexing, filtering, lookups and
 * recovery from damaged files. Each test makes a table in a temporary folder, passing default
 * formats and a fixed date supplier. It adds rows by the sequence append, set fields, post, and
 * changes rows by edit, set fields, post. It then reads them back through rows() in file order, or
 * opens the index file on its own to see what was really written. Texts are stored in the
 * Windows-1251 code page, so the helpers convert to and from UTF-8 at the edges, and the expected
 * values stay readable.
 */
#include "dbase/table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dbase/dbf_file.h"
#include "dbase/field_value.h"
#include "dbase/mdx_index.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "support/file_size_limit.h"
#include "support/fixed_today.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// A call table cut down to the columns these tests need.
const std::vector<FieldDef> kCallFields = {
    FieldDef::date("Date"), FieldDef::character("In_Num", 20), FieldDef::character("Place", 20),
    FieldDef::character("Calc", 20)};
// One tag named "Ind" on In_Num that accepts duplicate keys; the table reports its name back in
// upper case, as "IND".
const std::vector<IndexDef> kCallIndex = {{"Ind", "In_Num", false}};

// An empty date is written as a blank date and reads back as the empty text.
struct Call {
    // std::nullopt stands for a blank date.
    std::optional<Date> date;
    std::string inNum;
    std::string place;  // UTF-8
};

// Calc is never set here, so it reads back empty. ASSERT_TRUE in a void helper only returns from
// the helper, so a refused post stops the remaining calls without failing the caller's own steps.
void appendCalls(Table& t, const std::vector<Call>& calls) {
    for (const Call& c : calls) {
        t.append();
        t.setDate(t.field("Date"), c.date);
        t.setText(t.field("In_Num"), c.inNum);
        t.setText(t.field("Place"), utf8ToCp1251(c.place));
        ASSERT_TRUE(t.post());
    }
}

// rows() gives the visible records in file order, after the filter and without deleted rows.
// column() also finds lookup columns, so this helper reads them too.
std::vector<std::string> column(const Table& t, std::string_view name) {
    std::vector<std::string> out;
    const int c = t.column(name);
    for (std::uint32_t rec : t.rows()) out.push_back(cp1251ToUtf8(t.text(rec, c)));
    return out;
}

// The (key, record) entries of a tag as the index file holds them.
std::vector<std::pair<std::string, std::uint32_t>> indexEntries(const std::string& mdxPath,
                                                                const char* tag) {
    // Opens the index file apart from any Table, so the entries are those on the disk, not those
    // held in memory.
    MdxIndex index;
    index.open(mdxPath, false);
    std::vector<std::pair<std::string, std::uint32_t>> out;
    // The tests pass tag names in either case, "Ind" or "PRIND", and tagIndex finds them both.
    for (auto& [key, rec] : index.walk(static_cast<std::size_t>(index.tagIndex(tag)))) {
        // Keys are padded to the field width; trimming lets "101" compare equal to the stored key.
        out.emplace_back(std::string(dbf::trimTrailing(key)), rec);
    }
    return out;
}

// Byte 28 of the table header is the flag that claims a production index: 1 while the index file
// matches the rows, 0 otherwise.
char headerIndexFlag(const test::TempDir& dir, const char* name) { return dir.read(name)[28]; }

TEST(Table, StoresAndReadsBackTextsAndDates) {
    test::TempDir dir;
    Table t({}, test::fixedToday);
    t.create(dir.file("calls.dbf"), kCallFields, kCallIndex);
    // The third In_Num has 25 characters in a field of 20, so only its first 20 are stored.
    appendCalls(t, {{Date{2003, 3, 1}, "101", "Москва"},
                    {std::nullopt, "", ""},
                    {Date{2003, 12, 31}, "1234567890123456789012345", "Санкт-Петербург"}});
    t.reopen(OpenMode::ReadOnly);

    EXPECT_TRUE(t.isReadOnly());
    EXPECT_EQ(t.rowCount(), 3u);
    EXPECT_EQ(column(t, "Date"), (std::vector<std::string>{"01.03.2003", "", "31.12.2003"}));
    EXPECT_EQ(column(t, "In_Num"), (std::vector<std::string>{"101", "", "12345678901234567890"}));
    EXPECT_EQ(column(t, "Place"), (std::vector<std::string>{"Москва", "", "Санкт-Петербург"}));
    EXPECT_EQ(column(t, "Calc"), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(t.date(1, t.field("Date")), (Date{2003, 3, 1}));
    EXPECT_EQ(t.date(2, t.field("Date")), std::nullopt);
    EXPECT_EQ(t.view(3, t.field("In_Num")), "12345678901234567890");
    // Positions count from zero while record numbers count from one: position 2 is the third row,
    // record 3.
    EXPECT_EQ(t.recordAt(2), 3u);

    // A read-only table refuses to append; record 4 is past the last row; "Cost" is not a field.
    EXPECT_THROW(t.append(), EngineError);
    EXPECT_THROW(t.text(4, 0), EngineError);
    EXPECT_THROW(t.field("Cost"), EngineError);

    // Reopened for writing, new rows go after the old ones.
    t.reopen(OpenMode::Writable);
    appendCalls(t, {{Date{2004, 1, 2}, "102", "Тверь"}});
    t.close();
    t.open(dir.file("calls.dbf"));
    EXPECT_EQ(column(t, "In_Num"),
              (std::vector<std::string>{"101", "", "12345678901234567890", "102"}));
    EXPECT_EQ(t.indexes().size(), 1u);
    EXPECT_EQ(t.indexes()[0].name, "IND");
}

TEST(Table, SeveralTextsSetAtOnceAreCheckedBeforeAnyIsSet) {
    test::TempDir dir;
    Table t({}, test::fixedToday);
    t.create(dir.file("calls.dbf"), kCallFields, kCallIndex);
    const int fields[] = {t.field("In_Num"), t.field("Place"), t.field("Calc")};
    t.append();
    const std::string_view first[] = {"101", "Office", ""};
    // The three fields take their texts in the order of the two arrays.
    t.setTexts(fields, first, 3);
    ASSERT_TRUE(t.post());
    t.edit(1);
    const std::string_view second[] = {"999", "", "x"};
    // Field 9 does not exist in a table of four fields, so the whole call is refused before In_Num
    // gets "999".
    const int wrong[] = {t.field("In_Num"), 9};
    EXPECT_THROW(t.setTexts(wrong, second, 2), EngineError);
    // Sets only Place to "" and Calc to "x".
    t.setTexts(fields + 1, second + 1, 2);
    ASSERT_TRUE(t.post());
    // An empty text leaves its field as it was.
    EXPECT_EQ(column(t, "In_Num"), (std::vector<std::string>{"101"}));
    EXPECT_EQ(column(t, "Place"), (std::vector<std::string>{"Office"}));
    EXPECT_EQ(column(t, "Calc"), (std::vector<std::string>{"x"}));
}

TEST(Table, DatesReadAndWriteInTheShortDateFormat) {
    test::TempDir dir;
    SystemFormats us;
    us.shortDateFormat = "M/d/yyyy";
    us.dateSeparator = '/';
    Table t(us, test::fixedToday);
    t.create(dir.file("d.dbf"), kCallFields);
    appendCalls(t, {{Date{2003, 3, 1}, "1", ""}, {Date{2003, 3, 15}, "2", ""}});
    // Dates are shown in the short date format of the given SystemFormats, not in a fixed one.
    EXPECT_EQ(t.text(1, 0), "3/1/2003");
    // Date literals in a filter are read in the same format: 3/10/2003 is 10 March, so only the
    // row of 15 March passes.
    t.setFilter("Date>='3/10/2003'");
    t.setFiltered(true);
    EXPECT_EQ(column(t, "In_Num"), (std::vector<std::string>{"2"}));
    // A literal in another format is refused, and the filter already in force stays.
    EXPECT_THROW(t.setFilter("Date>='15.03.2003'"), EngineError);
    EXPECT_EQ(t.filter(), "Date>='3/10/2003'");
}

TEST(Table, AUniqueTagRefusesADuplicateKeyOnAppendAndEdit) {
    test::TempDir dir;
    const std::vector<FieldDef> fields = {FieldDef::character("City_Code", 20),
                                          FieldDef::character("City_Name", 20)};
    Table t({}, test::fixedToday);
    t.create(dir.file("Codes.dbf"), fields, {{"PrInd", "City_Code", true}});
    const int code = t.field("City_Code"), name = t.field("City_Name");
    auto add = [&](const char* c, const char* n) {
        t.append();
        t.setText(code, c);
        t.setText(name, n);
        return t.post();
    };
    EXPECT_TRUE(add("495", "Moscow"));
    EXPECT_TRUE(add("812", "Petersburg"));
    // A duplicate key makes post return false and adds no row, so the count below stays at 3.
    EXPECT_FALSE(add("495", "Again"));
    // Keys compare as text, so "0495" differs from "495".
    EXPECT_TRUE(add("0495", "Leading zero counts"));
    EXPECT_EQ(t.recordCount(), 3u);

    t.edit(2);
    t.setText(code, "495");
    // A refused edit keeps the row's stored value.
    EXPECT_FALSE(t.post());
    EXPECT_EQ(t.view(2, code), "812");
    t.edit(2);
    t.setText(code, "813");
    EXPECT_TRUE(t.post());
    // Changing record 2 from "812" to "813" took its old key out of the tag, so "812" can be used
    // again.
    EXPECT_TRUE(add("812", "Free again"));

    // The next session reads the tag back from the index file.
    t.reopen(OpenMode::Writable);
    // After reopening, the keys come from the index file, and "813" is still taken.
    EXPECT_FALSE(add("813", "Taken"));
    EXPECT_TRUE(add("814", "New"));
    t.close();
    // Entries sort by key as text; the numbers are records in the order they were added: 495→1,
    // 813→2 (edited from 812), 0495→3, 812→4, 814→5.
    EXPECT_EQ(indexEntries(dir.file("Codes.mdx"), "PRIND"),
              (std::vector<std::pair<std::string, std::uint32_t>>{
                  {"0495", 3}, {"495", 1}, {"812", 4}, {"813", 2}, {"814", 5}}));
}

TEST(Table, TheIndexFollowsAppendsAndEditsAndKeepsRowsInFileOrder) {
    test::TempDir dir;
    Table t({}, test::fixedToday);
    t.create(dir.file("calls.dbf"), kCallFields, kCallIndex);
    appendCalls(t, {{Date{2003, 3, 1}, "105", ""},
                    {Date{2003, 3, 1}, "101", ""},
                    {Date{2003, 3, 1}, "105", ""},
                    {Date{2003, 3, 1}, "9", ""}});
    // Record 1 changes from "105" to "10"; its old key must leave the tag, while record 3 keeps
    // its own "105".
    t.edit(1);
    t.setText(t.field("In_Num"), "10");
    ASSERT_TRUE(t.post());
    t.close();
    // Text order puts "9" after "105".
    EXPECT_EQ(indexEntries(dir.file("calls.mdx"), "Ind"),
              (std::vector<std::pair<std::string, std::uint32_t>>{
                  {"10", 1}, {"101", 2}, {"105", 3}, {"9", 4}}));
    t.open(dir.file("calls.dbf"));
    // The index orders keys only; rows() still gives file order.
    EXPECT_EQ(column(t, "In_Num"), (std::vector<std::string>{"10", "101", "105", "9"}));
}

TEST(Table, RowsAddedBehindTheIndexAreIndexedAtTheNextChange) {
    test::TempDir dir;
    const std::string path = dir.file("Codes.dbf");
    const std::vector<FieldDef> fields = {FieldDef::character("City_Code", 20)};
    Table t({}, test::fixedToday);
    t.create(path, fields, {{"PrInd", "City_Code", true}});
    t.append();
    t.setText(0, "1");
    t.post();
    t.close();
    {
        // Another run wrote two rows but stopped before it wrote the index.
        DbfFile f;
        // DbfFile writes rows straight into the table and leaves the index file untouched.
        f.open(path, true);
        std::string rec(f.header().recordLength, ' ');
        for (const char* code : {"2", "3"}) {
            dbf::putText(f.header().fields[0], rec.data(), code);
            f.append(rec.data());
        }
        f.close();
    }
    t.open(path, OpenMode::Writable);
    t.append();
    t.setText(0, "3");
    // The writable open has indexed the two foreign rows, so the unique tag refuses "3".
    EXPECT_FALSE(t.post());
    t.append();
    t.setText(0, "4");
    EXPECT_TRUE(t.post());
    t.close();
    EXPECT_EQ(indexEntries(dir.file("Codes.mdx"), "PRIND").size(), 4u);

    // The other way round: the last row was lost (half written), the index still has it.
    std::string bytes = dir.read("Codes.dbf");
    // Rows here are 21 bytes, a deletion mark and 20 characters, and a one-byte end mark follows
    // them. Cutting 10 bytes leaves 3 whole rows and 11 bytes of the fourth, which is not counted.
    bytes.resize(bytes.size() - 10);
    dir.write("Codes.dbf", bytes);
    t.open(path, OpenMode::Writable);
    EXPECT_EQ(t.recordCount(), 3u);
    t.append();
    t.setText(0, "4");
    // Record 4's key was dropped from the tag when the row was found missing, so "4" goes in again
    // as record 4.
    EXPECT_TRUE(t.post()) << "the key of the lost row is free";
    t.close();
    EXPECT_EQ(indexEntries(dir.file("Codes.mdx"), "PRIND"),
              (std::vector<std::pair<std::string, std::uint32_t>>{
                  {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}}));
}

TEST(Table, AMissingIndexIsNoLongerPromisedOnceTheTableChanges) {
    test::TempDir dir;
    Table t({}, test::fixedToday);
    t.create(dir.file("calls.dbf"), kCallFields, kCallIndex);
    appendCalls(t, {{Date{2003, 3, 1}, "101", ""}});
    t.close();
    EXPECT_EQ(headerIndexFlag(dir, "calls.dbf"), 1);
    std::filesystem::remove(dir.file("calls.mdx"));

    t.open(dir.file("calls.dbf"));
    EXPECT_EQ(t.rowCount(), 1u);
    // With the index file gone, the table opens with no tags.
    EXPECT_TRUE(t.indexes().empty());
    t.reopen(OpenMode::Writable);
    t.close();
    EXPECT_EQ(headerIndexFlag(dir, "calls.dbf"), 1) << "nothing changed, nothing written";
    t.open(dir.file("calls.dbf"), OpenMode::Writable);
    appendCalls(t, {{Date{2003, 3, 2}, "102", ""}});
    t.close();
    // Once a row is written with no index file, the header stops claiming one, and no index file
    // is made.
    EXPECT_EQ(headerIndexFlag(dir, "calls.dbf"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("calls.mdx")));
}

TEST(Table, CreateReplacesTheTableAndItsIndex) {
    test::TempDir dir;
    Table t({}, test::fixedToday);
    t.create(dir.file("s.dbf"), kCallFields, kCallIndex);
    appendCalls(t, {{Date{2003, 3, 1}, "101", ""}});
    // Creating over an existing table replaces it, rows and index entries alike.
    t.create(dir.file("s.dbf"), kCallFields, kCallIndex);
    EXPECT_EQ(t.recordCount(), 0u);
    t.close();
    EXPECT_TRUE(indexEntries(dir.file("s.mdx"), "IND").empty());

    const std::vector<FieldDef> pairs = {FieldDef::character("Keys", 40),
                                         FieldDef::character("Values", 40)};
    t.create(dir.file("s.dbf"), pairs);
    t.close();
    // Without index definitions no index file is written and the flag stays 0.
    EXPECT_FALSE(std::filesystem::exists(dir.file("s.mdx")));
    EXPECT_EQ(headerIndexFlag(dir, "s.dbf"), 0);

    for (const std::vector<IndexDef>& bad :
         std::vector<std::vector<IndexDef>>{{{"Ind", "Nope", false}},
                                            {{"Ind", "Keys", false}, {"IND", "Values", false}},
                                            {{"Much_too_long", "Keys", false}}}) {
        EXPECT_THROW(t.create(dir.file("s.dbf"), pairs, bad), EngineError);
    }
    // A field name with a space is refused too, and after any refused create the table is left
    // closed.
    EXPECT_THROW(t.create(dir.file("s.dbf"), {FieldDef::character("Bad name", 5)}), EngineError);
    EXPECT_FALSE(t.isOpen());
}

TEST(Table, FilterExpressionAndCallbackGiveTheVisibleRows) {
    test::TempDir dir;
    Table t({}, test::fixedToday);
    t.create(dir.file("calls.dbf"), kCallFields, kCallIndex);
    appendCalls(t, {{Date{2003, 2, 28}, "101", "a"},
                    {Date{2003, 3, 1}, "101", "b"},
                    {Date{2003, 3, 1}, "9", "c"},
                    {Date{2003, 3, 2}, "105", "d"},
                    {std::nullopt, "101", "e"}});
    std::vector<std::uint32_t> asked;
    // The callback runs after the expression and only for rows that pass it.
    t.setFilterRecord([&](const Table& table, std::uint32_t rec) {
        asked.push_back(rec);
        return table.view(rec, table.field("Place")) != "d";
    });
    // Rows 2 and 4 pass: row 1 falls in February, row 3 has In_Num "9", and row 5 has no date. The
    // callback then drops row 4, whose Place is "d".
    t.setFilter("(Date>='01.03.2003')and(Date<='31.03.2003')and((In_Num='101')or(In_Num='105'))");
    // Setting a filter does not turn it on; until setFiltered(true), every row shows.
    EXPECT_EQ(t.rowCount(), 5u) << "filtering is still off";
    t.setFiltered(true);
    EXPECT_EQ(column(t, "Place"), (std::vector<std::string>{"b"}));
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{2, 4})) << "only rows passing the expression";

    // A new row that passes shows at once; one that does not, does not.
    appendCalls(t, {{Date{2003, 3, 9}, "105", "f"}, {Date{2003, 4, 1}, "105", "g"}});
    EXPECT_EQ(column(t, "Place"), (std::vector<std::string>{"b", "f"}));

    // An edit shows after a refresh.
    t.edit(3);
    t.setText(t.field("In_Num"), "105");
    ASSERT_TRUE(t.post());
    // An edited row is not tested again until refresh, so row 3 stays hidden here.
    EXPECT_EQ(t.rowCount(), 2u);
    t.refresh();
    EXPECT_EQ(column(t, "Place"), (std::vector<std::string>{"b", "c", "f"}));

    // One expression has an unclosed bracket and the other names an unknown field.
    EXPECT_THROW(t.setFilter("(In_Num='101'"), EngineError);
    EXPECT_THROW(t.setFilter("(Cost='1')"), EngineError);
    EXPECT_EQ(t.rowCount(), 3u) << "a refused expression leaves the last one in force";

    t.setFilter("()");
    // "()" is accepted and no row passes it.
    EXPECT_EQ(t.rowCount(), 0u);
    t.setFiltered(false);
    // Filtering off shows all seven rows: five, then two appended.
    EXPECT_EQ(t.rowCount(), 7u);
}

TEST(Table, AFilterSetWhileClosedAppliesWhenTheTableOpens) {
    test::TempDir dir;
    Table t({}, test::fixedToday);
    t.create(dir.file("calls.dbf"), kCallFields, kCallIndex);
    appendCalls(t, {{Date{2003, 3, 1}, "101", ""}, {Date{2003, 3, 1}, "102", ""}});
    t.close();
    // A filter set while closed is kept and takes effect at the next open.
    t.setFilter("In_Num='102'");
    t.setFiltered(true);
    t.open(dir.file("calls.dbf"));
    EXPECT_EQ(column(t, "In_Num"), (std::vector<std::string>{"102"}));
    t.close();
    t.setFilter("Cost='1'");
    // A filter that does not fit the table makes open fail and leaves the table closed.
    EXPECT_THROW(t.open(dir.file("calls.dbf")), EngineError);
    EXPECT_FALSE(t.isOpen());
}

TEST(Table, DeletedRowsStayInTheFileButDoNotShow) {
    test::TempDir dir;
    Table t({}, test::fixedToday);
    t.create(dir.file("calls.dbf"), kCallFields, kCallIndex);
    appendCalls(
        t, {{Date{2003, 3, 1}, "1", ""}, {Date{2003, 3, 1}, "2", ""}, {Date{2003, 3, 1}, "3", ""}});
    // Deleting marks the row; it stays in the file and keeps its record number.
    t.deleteRecord(2);
    EXPECT_EQ(column(t, "In_Num"), (std::vector<std::string>{"1", "3"}));
    t.close();
    t.open(dir.file("calls.dbf"));
    // recordCount counts deleted rows; rows() skips them with the filter on or off.
    EXPECT_EQ(t.recordCount(), 3u);
    EXPECT_TRUE(t.isDeleted(2));
    EXPECT_EQ(column(t, "In_Num"), (std::vector<std::string>{"1", "3"}));
    t.setFiltered(true);
    EXPECT_EQ(column(t, "In_Num"), (std::vector<std::string>{"1", "3"}));
}

TEST(Table, LookedUpColumnsTakeTheFirstMatchingRow) {
    test::TempDir dir;
    const std::vector<FieldDef> pairs = {FieldDef::character("Keys", 40),
                                         FieldDef::character("Values", 40)};
    Table slot({}, test::fixedToday);
    slot.create(dir.file("slot.dbf"), pairs);
    auto pair = [&](const char* k, const char* v) {
        slot.append();
        slot.setText(0, k);
        slot.setText(1, utf8ToCp1251(v));
        ASSERT_TRUE(slot.post());
    };
    pair("101", "Бухгалтерия");
    pair("101", "Второй ключ");
    pair("102", "Очень длинное название отдела продаж");
    // Record 1, the first row with key "101", is deleted, so a lookup of "101" finds record 2.
    slot.deleteRecord(1);
    pair("103", "Склад");
    slot.reopen(OpenMode::ReadOnly);

    Table calls({}, test::fixedToday);
    calls.create(dir.file("calls.dbf"), kCallFields, kCallIndex);
    appendCalls(calls, {{Date{2003, 3, 1}, "101", ""},
                        {Date{2003, 3, 1}, "102", ""},
                        {Date{2003, 3, 1}, "999", ""},
                        {Date{2003, 3, 1}, "103", ""}});
    calls.reopen(OpenMode::ReadOnly);
    // A lookup over an existing field, Calc, takes that field's column; the width 20 cuts longer
    // values to 20 characters.
    const int calc = calls.setLookup({"Calc", "In_Num", &slot, "Keys", "Values", 20});
    // A lookup on a name that is not a field adds a column after the four fields, at index 4.
    const int zam = calls.setLookup({"Ext_Line_Zam", "In_Num", &slot, "Keys", "Values", 20});
    EXPECT_EQ(calc, calls.field("Calc"));
    EXPECT_EQ(zam, 4);
    EXPECT_EQ(calls.columnCount(), 5);
    EXPECT_EQ(calls.columnName(zam), "Ext_Line_Zam");
    // Record 1 of the slot table is deleted: the second row with key 101 is the first live.
    EXPECT_EQ(column(calls, "Calc"),
              (std::vector<std::string>{"Второй ключ", "Очень длинное назван", "", "Склад"}));
    EXPECT_EQ(column(calls, "Ext_Line_Zam"), column(calls, "Calc"));
    EXPECT_EQ(slot.lookup("Keys", "103", "Values"), utf8ToCp1251("Склад"));
    EXPECT_EQ(slot.lookup("Keys", "104", "Values"), std::nullopt);
    // A lookup on a key field that does not exist gives std::nullopt rather than throwing.
    EXPECT_EQ(slot.lookup("Nope", "103", "Values"), std::nullopt);

    // The lookup follows the slot table as it changes, closes and opens.
    slot.reopen(OpenMode::Writable);
    // The lookup reads the slot table as it is now, so a row added after setLookup is found at
    // once.
    pair("999", "Новый");
    EXPECT_EQ(calls.text(3, calc), utf8ToCp1251("Новый"));
    slot.close();
    // With the slot table closed, every lookup gives the empty text.
    EXPECT_EQ(calls.text(1, calc), "");
    slot.open(dir.file("slot.dbf"));
    EXPECT_EQ(calls.text(4, calc), utf8ToCp1251("Склад"));
    // Lookups belong to the table object: they outlast closing and opening it.
    calls.close();
    calls.open(dir.file("calls.dbf"));
    EXPECT_EQ(calls.text(4, calls.column("Ext_Line_Zam")), utf8ToCp1251("Склад"));
}

TEST(Table, AFailedWriteKeepsTheTableAndItsIndexToTheRowsStored) {
    test::TempDir dir;
    const std::string path = dir.file("Codes.dbf");
    Table t({}, test::fixedToday);
    t.create(path, {FieldDef::character("City_Code", 20)}, {{"PrInd", "City_Code", true}});
    // A fresh table has only its header and a one-byte end mark, so its size minus one is the
    // header length.
    const std::size_t header = dir.read("Codes.dbf").size() - 1;
    for (int i = 0; i < 30; ++i) {
        t.append();
        t.setText(0, std::to_string(i));
        ASSERT_TRUE(t.post());
    }
    {
        // The cap lets header + 10 rows of 21 bytes + 5 bytes be written: the eleventh row cannot
        // fit, so the flush fails after 10 whole rows.
        test::FileSizeLimit limit(header + 10 * 21 + 5);
        EXPECT_THROW(t.flush(), EngineError);
    }
    // The table keeps the 10 rows that reached the disk and drops the 20 pending ones.
    EXPECT_EQ(t.recordCount(), 10u);
    // Keys of the rows that were lost are free again.
    t.append();
    // Key "20" belonged to a lost row, so the unique tag accepts it again, as record 11.
    t.setText(0, "20");
    EXPECT_TRUE(t.post());
    t.close();
    const auto entries = indexEntries(dir.file("Codes.mdx"), "PRIND");
    EXPECT_EQ(entries.size(), 11u);
    t.open(path);
    EXPECT_EQ(t.recordCount(), 11u);
    EXPECT_EQ(t.view(11, 0), "20");
}

// Table and index headers carry the dates their callers give, never the clock's: the day a
// table was made, and the day of each write session after that.
// A row is filled in place in the block of appends, which a flush writes out and empties.
TEST(Table, ARowBeingAppendedOutlastsAFlushOfTheRowsBeforeIt) {
    test::TempDir dir;
    Table t({}, test::fixedToday);
    t.create(dir.file("calls.dbf"), kCallFields, kCallIndex);
    appendCalls(t, {{Date{2003, 3, 1}, "101", "first"}});
    // Record 2 is still being filled when the flush runs; the flush must not write or lose it.
    t.append();
    t.setText(t.field("In_Num"), "102");
    t.flush();
    t.setText(t.field("Place"), "second");
    ASSERT_TRUE(t.post());
    t.append();
    t.setText(t.field("In_Num"), "103");
    // Cancel drops the row being appended, so "103" reaches neither the file nor the index.
    t.cancel();
    t.reopen(OpenMode::ReadOnly);
    EXPECT_EQ(column(t, "In_Num"), (std::vector<std::string>{"101", "102"}));
    EXPECT_EQ(column(t, "Place"), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(indexEntries(dir.file("calls.mdx"), "Ind"),
              (std::vector<std::pair<std::string, std::uint32_t>>{{"101", 1}, {"102", 2}}));
}

TEST(Table, HeaderDatesComeFromTheCaller) {
    test::TempDir dir;
    const std::string path = dir.file("calls.dbf");
    // Reads three bytes at an offset as year minus 1900, month and day.
    const auto dateAt = [&](const char* file, std::size_t at) {
        const std::string bytes = dir.read(file);
        return Date{1900 + static_cast<unsigned char>(bytes[at]),
                    static_cast<unsigned char>(bytes[at + 1]),
                    static_cast<unsigned char>(bytes[at + 2])};
    };
    const Date created{2003, 3, 1};
    const Date later{2004, 12, 31};
    {
        Table t({}, [&] { return created; });
        t.create(path, kCallFields, kCallIndex);
        t.close();
    }
    EXPECT_EQ(dateAt("calls.dbf", 1), created);
    EXPECT_EQ(dateAt("calls.mdx", 1), created);
    // Offset 1 of the index file holds its creation date, and offset 44 holds the date of the last
    // write session, as the checks below show.
    EXPECT_EQ(dateAt("calls.mdx", 44), created);

    Table t({}, [&] { return later; });
    t.open(path);
    // A read-only session writes nothing, so the table keeps its creation date.
    t.close();
    EXPECT_EQ(dateAt("calls.dbf", 1), created) << "reading changes nothing";
    t.open(path, OpenMode::Writable);
    t.append();
    t.setText(t.field("In_Num"), "101");
    ASSERT_TRUE(t.post());
    t.close();
    // A session that writes stamps the table header with its caller's date.
    EXPECT_EQ(dateAt("calls.dbf", 1), later);
    EXPECT_EQ(dateAt("calls.mdx", 1), created) << "the index keeps its creation date";
    EXPECT_EQ(dateAt("calls.mdx", 44), later);
}

TEST(Table, RowsReadTheSameInEveryDirectionThroughATableLargerThanItsResidentPages) {
    // A scan gives back the mapped pages 8 MB behind it: 24 MB of rows, read forwards, then
    // backwards while some are rewritten, then forwards again.
    test::TempDir dir;
    const std::string path = dir.file("wide.dbf");
    // Each row is 255 bytes, a deletion mark and 254 characters, so 96,000 rows make about 24 MB.
    constexpr std::uint32_t kRows = 96'000;
    const auto textOf = [](std::uint32_t rec, int round) {
        // Every 997th row gets new text in round 1; all other rows read the same in every round.
        return std::to_string(rec) + (round > 0 && rec % 997 == 0 ? " rewritten" : "");
    };
    Table t({}, test::fixedToday);
    t.create(path, {FieldDef::character("Wide", 254)}, {});
    for (std::uint32_t rec = 1; rec <= kRows; ++rec) {
        t.append();
        t.setText(0, textOf(rec, 0));
        ASSERT_TRUE(t.post());
    }
    t.close();

    t.open(path, OpenMode::Writable);
    // Mismatches are counted rather than checked one by one, so a fault gives one failure instead
    // of thousands.
    std::uint32_t wrong = 0;
    for (std::uint32_t rec = 1; rec <= kRows; ++rec) wrong += t.text(rec, 0) != textOf(rec, 0);
    for (std::uint32_t rec = kRows; rec >= 1; --rec) {
        wrong += t.text(rec, 0) != textOf(rec, 0);
        // Rows are rewritten during the backward scan, while pages behind it are being given back.
        if (rec % 997 == 0) {
            t.edit(rec);
            t.setText(0, textOf(rec, 1));
            ASSERT_TRUE(t.post());
        }
    }
    // The forward read after the flush must see the rewritten text for every 997th row.
    t.flush();
    for (std::uint32_t rec = 1; rec <= kRows; ++rec) wrong += t.text(rec, 0) != textOf(rec, 1);
    EXPECT_EQ(wrong, 0u);
}

}  // namespace
}  // namespace velmora
