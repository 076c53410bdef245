/*
 * Tests that tables written by writePairs read back the same through python3-dbfread and through
 * readTablePairs. Tables written by python3-dbf with other field types must read as text pairs,
 * and readSlotTable must find its fields by the names Keys and Values. Appends add rows after the
 * existing ones. A refused append must leave the file byte for byte as it was. Each test works in
 * its own temporary folder and takes its date from fixedToday.
 */
#include "substitution/substitution_table.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dbase/table.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "support/dbf_tools.h"
#include "support/fixed_today.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(SubstitutionTable, WrittenTablesReadTheSameInDbfread) {
    test::TempDir dir;
    const std::string path = dir.file("names.dbf");
    // A 45-character text, five longer than the 40-character fields, so both the key and the value
    // show the cut.
    const std::string long45(45, 'k');
    writePairs(path,
               {{"101", utf8ToCp1251("Бухгалтерия")},
                {long45, long45},
                {"", ""},
                {"102", utf8ToCp1251("Склад")}},
               PairWrite::Replace, test::fixedToday);

    // Writing pairs with Replace is expected to make no production index beside the table.
    EXPECT_FALSE(std::filesystem::exists(dir.file("names.mdx")));
    const test::DbfreadTable read = test::readWithDbfread(path);
    ASSERT_TRUE(read.ok) << read.output;
    // dbfread picks the code page from the table's language byte, so this checks that the byte
    // marks cp1251.
    EXPECT_EQ(read.encoding, "cp1251");
    EXPECT_EQ(read.fields, (std::vector<std::string>{"Keys:C:40", "Values:C:40"}));
    const std::string cut40(40, 'k');
    // The 45-character key and value come back as their first 40 characters, the empty pair stays
    // empty in its place, and rows keep their write order.
    EXPECT_EQ(read.rows,
              (Rows{{"101", "Бухгалтерия"}, {cut40, cut40}, {"", ""}, {"102", "Склад"}}));
    // The engine's own reader must agree with dbfread, returning the stored cp1251 bytes rather
    // than UTF-8.
    EXPECT_EQ(readTablePairs(path), (std::vector<KeyValue>{{"101", utf8ToCp1251("Бухгалтерия")},
                                                           {cut40, cut40},
                                                           {"", ""},
                                                           {"102", utf8ToCp1251("Склад")}}));
}

// Tables made elsewhere: whatever their first two fields hold is read as the text it shows.
TEST(SubstitutionTable, AnyTableReadsAsTextPairs) {
    struct Case {
        const char* what;
        const char* fields;
        const char* rows;
        std::vector<KeyValue> pairs;
    };
    // Numbers read without decimals, dates as DD.MM.YYYY, nulls as empty texts and a true logical
    // as T. A table with a single field gives each key an empty value.
    const std::vector<Case> cases = {
        {"number and date",
         "N N(6,0); D D; X C(5)",
         R"([[101, "2003-03-01", "x"], [null, null, ""]])",
         {{"101", "01.03.2003"}, {"", ""}}},
        {"logical and text",
         "L L; NAME C(10)",
         R"([[true, "Иванов"]])",
         {{"T", utf8ToCp1251("Иванов")}}},
        {"one field: keys without values",
         "K C(10)",
         R"([["101"], ["102"]])",
         {{"101", ""}, {"102", ""}}},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file(std::string(c.what) + ".dbf");
        // An empty result means python3-dbf wrote the table; otherwise it holds the tool's
        // message.
        ASSERT_EQ(test::writeWithPythonDbf(path, c.fields, c.rows), "");
        EXPECT_EQ(readTablePairs(path), c.pairs);
    }
}

TEST(SubstitutionTable, SlotTablesAreReadThroughKeysAndValues) {
    test::TempDir dir;
    const std::string swapped = dir.file("swapped.dbf");
    ASSERT_EQ(test::writeWithPythonDbf(swapped, "VALUES C(15); KEYS C(20)",
                                       R"([["Бухгалтерия", "101"], ["Склад", "102"]])"),
              "");
    // Fields are found by name, not position: KEYS is second in the file, yet it gives the key of
    // each pair.
    EXPECT_EQ(readSlotTable(swapped), (std::vector<KeyValue>{{"101", utf8ToCp1251("Бухгалтерия")},
                                                             {"102", utf8ToCp1251("Склад")}}));

    const std::string other = dir.file("other.dbf");
    ASSERT_EQ(test::writeWithPythonDbf(other, "A C(10); B C(10)", R"([["1", "2"]])"), "");
    // A table without fields named Keys and Values raises EngineError, and so does a file that
    // does not exist.
    EXPECT_THROW(readSlotTable(other), EngineError);
    EXPECT_THROW(readSlotTable(dir.file("missing.dbf")), EngineError);
}

TEST(SubstitutionTable, AppendingGoesAfterTheLastRow) {
    test::TempDir dir;
    const std::string path = dir.file("names.dbf");
    writePairs(path, {{"101", "a"}}, PairWrite::Replace, test::fixedToday);
    // The appended rows follow the existing one in order, and the repeated key 101 is stored again
    // rather than replaced.
    writePairs(path, {{"102", "b"}, {"101", "c"}}, PairWrite::Append, test::fixedToday);

    const test::DbfreadTable read = test::readWithDbfread(path);
    ASSERT_TRUE(read.ok) << read.output;
    EXPECT_EQ(read.rows, (Rows{{"101", "a"}, {"102", "b"}, {"101", "c"}}));
}

// An append that could not go in whole changes nothing at all.
TEST(SubstitutionTable, RefusedAppendsLeaveTheTableAsItWas) {
    test::TempDir dir;
    struct Case {
        const char* what;
        std::function<std::string()> make;  // returns the table's path
        std::vector<KeyValue> pairs;
        std::string fragment;  // of the error
    };
    const std::vector<Case> cases = {
        {"no Keys field",
         [&] {
             const std::string path = dir.file("names.dbf");
             // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros only work in
             // functions returning void and this lambda returns the path.
             EXPECT_EQ(test::writeWithPythonDbf(path, "NAME C(20); N N(5,0)", R"([["x", 1]])"), "");
             return path;
         },
         {{"1", "2"}},
         "нет текстового поля Keys"},
        {"a unique tag that holds the key",
         [&] {
             const std::string path = dir.file("zones.dbf");
             Table table({}, test::fixedToday);
             // A unique tag on Keys with key 1 already stored. The test expects the pair "1 " to
             // collide with it, and the refusal to take back "2" as well.
             table.create(path, substitutionFields(), {{"Zone_Ind", "Keys", true}});
             table.append();
             table.setText(0, "1");
             table.post();
             table.close();
             return path;
         },
         {{"2", "a"}, {"1 ", "b"}},
         "не допускает повторов"},
        {"a unique tag on a field the pairs leave blank",
         [&] {
             const std::string path = dir.file("numbered.dbf");
             Table table({}, test::fixedToday);
             // No pair fills Id, so both new rows would carry the same blank key under the unique
             // tag Id_Ind.
             table.create(path,
                          {FieldDef::character("Keys", 40), FieldDef::character("Values", 40),
                           FieldDef::character("Id", 5)},
                          {{"Id_Ind", "Id", true}});
             table.close();
             return path;
         },
         {{"1", "a"}, {"2", "b"}},
         "не допускает повторов"},
        {"a unique tag and two equal new keys",
         [&] { return dir.file("zones.dbf"); },
         {{"3", "a"}, {"3", "b"}},
         "не допускает повторов"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = c.make();
        // The file's bytes before the attempt, compared below with those after it.
        const std::string before = dir.read(std::filesystem::path(path).filename().string());
        try {
            writePairs(path, c.pairs, PairWrite::Append, test::fixedToday);
            ADD_FAILURE() << "appended";
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
        // Even pairs that would fit on their own must not have reached the file.
        EXPECT_EQ(dir.read(std::filesystem::path(path).filename().string()), before);
    }
}

}  // namespace
}  // namespace velmora
