// Tables as other programs read and write them: python3-dbfread and python3-dbf must read the
// engine's tables exactly as the engine does, and the engine must read python3-dbf's.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dbase/table.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "support/dbf_tools.h"
#include "support/external_tool.h"
#include "support/file_size_limit.h"
#include "support/fixed_today.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// Every tool run goes through this interpreter; PythonToolsAreInstalled checks that it exists and
// imports both modules.
const char* const kPython = "/usr/bin/python3";

// Quotes a UTF-8 text as a JSON string, putting a backslash before each double quote or backslash
// and copying every other byte as it is.
std::string jsonText(const std::string& utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// What dbf_dump.py prints for a table of C and D fields, read through the engine.
std::vector<std::string> engineDump(const std::string& path) {
    Table t({}, test::fixedToday);
    t.open(path);
    std::vector<std::string> live, deleted;
    // Records are numbered from 1; deleted ones are read too and kept in a list of their own.
    for (std::uint32_t rec = 1; rec <= t.recordCount(); ++rec) {
        std::string values;
        for (std::size_t f = 0; f < t.fields().size(); ++f) {
            if (!values.empty()) values += ',';
            const int field = static_cast<int>(f);
            // A date becomes an ISO text in quotes and a blank date becomes null; any other field
            // is its cp1251 text converted to UTF-8, leading blanks kept, as the expected "  12"
            // shows.
            if (t.fields()[f].type == FieldType::Date) {
                const std::optional<Date> d = t.date(rec, field);
                char iso[16];
                if (d) std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", d->year, d->month, d->day);
                values += d ? jsonText(iso) : "null";
            } else {
                values += jsonText(cp1251ToUtf8(t.view(rec, field)));
            }
        }
        const bool isDeleted = t.isDeleted(rec);
        (isDeleted ? deleted : live)
            .push_back(std::string("{\"deleted\":") + (isDeleted ? "true" : "false") +
                       ",\"values\":[" + values + "]}");
    }
    // The first line names the encoding, then come the live records in record order and after them
    // the deleted ones; the readers' output must match this line for line.
    std::vector<std::string> out = {"{\"encoding\":\"cp1251\"}"};
    out.insert(out.end(), live.begin(), live.end());
    out.insert(out.end(), deleted.begin(), deleted.end());
    return out;
}

// What an independent reader ("dbfread" or "dbf") makes of the table, one line a record.
std::vector<std::string> readerDump(const std::string& reader, const std::string& path) {
    // Runs dbf_dump.py with the reader's name and the quoted path; stderr is joined to stdout, so
    // a Python error appears in the failure message and among the compared lines.
    const test::ToolResult r = test::runTool(
        std::string(kPython) + " " + test::shellQuoted(test::interopFile("dbf_dump.py")) + " " +
        reader + " " + test::shellQuoted(path) + " 2>&1");
    // EXPECT rather than ASSERT: the lines are still returned and compared, so a failing reader
    // also shows up as a mismatch.
    EXPECT_EQ(r.status, 0) << "python3-" << reader << " could not read the table:\n" << r.output;
    std::vector<std::string> lines;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void expectReadersAgree(const std::string& path) {
    const std::vector<std::string> expected = engineDump(path);
    // The engine's dump is the reference, and each reader must produce exactly the same lines.
    for (const char* reader : {"dbfread", "dbf"}) {
        SCOPED_TRACE(reader);
        EXPECT_EQ(readerDump(reader, path), expected);
    }
}

TEST(DbfInterop, PythonToolsAreInstalled) {
    ASSERT_EQ(test::runTool(std::string("test -x ") + kPython).status, 0)
        << kPython << " is missing (scripts/setup.sh installs python3)";
    for (const char* module : {"dbfread", "dbf"}) {
        // Importing each module is the whole check; its error output is shown on failure.
        const test::ToolResult r =
            test::runTool(std::string(kPython) + " -c 'import " + module + "' 2>&1");
        EXPECT_EQ(r.status, 0) << "python3-" << module
                               << " is missing (scripts/setup.sh installs it):\n"
                               << r.output;
    }
}

TEST(DbfInterop, EngineTablesReadTheSameWithDbfreadAndPythonDbf) {
    test::TempDir dir;
    const std::string path = dir.file("calls.dbf");
    Table t({}, test::fixedToday);
    t.create(path,
             {FieldDef::date("Date"), FieldDef::character("Name", 20),
              FieldDef::character("In_Num", 10)},
             {{"Ind", "In_Num", false}});
    struct Row {
        std::optional<Date> date;
        const char* name;
        const char* inNum;
    };
    // The rows cover a blank record, cp1251 punctuation and the letters ё and Ё, a number with
    // leading blanks, a name of exactly the 20-byte width, and one longer than that width.
    const std::vector<Row> rows = {
        {Date{2003, 3, 1}, "Иванов Иван", "101"},
        {std::nullopt, "", ""},
        {Date{1999, 12, 31}, "ёЁ №«»—", "  12"},
        {Date{2004, 2, 29}, "Ровно двадцать букв!", "x"},
        {Date{2003, 3, 2}, "Длиннее двадцати знаков текст", "7"},
    };
    for (const Row& r : rows) {
        t.append();
        t.setDate(0, r.date);
        t.setText(1, utf8ToCp1251(r.name));
        t.setText(2, r.inNum);
        ASSERT_TRUE(t.post());
    }
    // Record 4 is the 20-letter row; deleted, it comes last in the dump.
    t.deleteRecord(4);
    t.close();

    const std::vector<std::string> dump = engineDump(path);
    // Six lines: the encoding, four live records and the deleted one.
    ASSERT_EQ(dump.size(), 6u);
    EXPECT_EQ(dump[3], "{\"deleted\":false,\"values\":[\"1999-12-31\",\"ёЁ №«»—\",\"  12\"]}");
    EXPECT_EQ(dump[5],
              "{\"deleted\":true,\"values\":[\"2004-02-29\",\"Ровно двадцать букв!\",\"x\"]}");
    expectReadersAgree(path);

    // And again after the table grew and changed in a second session.
    t.open(path, OpenMode::Writable);
    // The second session edits record 1 and appends a row with only In_Num set, so the readers
    // also see a blank date and name written by an append.
    t.edit(1);
    t.setText(1, utf8ToCp1251("Петров"));
    ASSERT_TRUE(t.post());
    t.append();
    t.setText(2, "102");
    ASSERT_TRUE(t.post());
    t.close();
    expectReadersAgree(path);
}

TEST(DbfInterop, TablesWrittenByPythonDbfReadBackInTheEngine) {
    test::TempDir dir;
    const std::string path = dir.file("foreign.dbf");
    // Every field type the engine reads, the second row all empty, the third deleted.
    ASSERT_EQ(test::writeWithPythonDbf(
                  path, "NAME C(20); D D; Q N(10,2); OK L; F F(12,3)",
                  R"([["Москва", "2003-03-01", 12.5, true, 3.14159], ["", null, null, null, null],)"
                  R"( {"deleted": ["Тверь", "1999-12-31", -7, false, -0.5]}])"),
              "");

    Table t({}, test::fixedToday);
    t.open(path);
    ASSERT_EQ(t.fields().size(), 5u);
    const std::vector<std::pair<FieldType, int>> types = {{FieldType::Character, 20},
                                                          {FieldType::Date, 8},
                                                          {FieldType::Numeric, 10},
                                                          {FieldType::Logical, 1},
                                                          {FieldType::Float, 12}};
    // Each field keeps the type and width python-dbf gave it; N(10,2) also keeps two decimals.
    for (std::size_t f = 0; f < types.size(); ++f) {
        EXPECT_EQ(t.fields()[f].type, types[f].first);
        EXPECT_EQ(t.fields()[f].length, types[f].second);
    }
    EXPECT_EQ(t.fields()[2].decimals, 2);
    EXPECT_EQ(t.recordCount(), 3u);
    EXPECT_TRUE(t.isDeleted(3));
    // recordCount includes the deleted record 3 and rowCount leaves it out.
    ASSERT_EQ(t.rowCount(), 2u);
    auto texts = [&](std::uint32_t rec) {
        std::vector<std::string> out;
        for (int c = 0; c < t.columnCount(); ++c) out.push_back(cp1251ToUtf8(t.text(rec, c)));
        return out;
    };
    // text() formats by type: dates as day.month.year, numbers with the decimals of their field
    // (12.5 as 12.50, 3.14159 as 3.142), logicals as T or F.
    EXPECT_EQ(texts(1), (std::vector<std::string>{"Москва", "01.03.2003", "12.50", "T", "3.142"}));
    // The nulls python-dbf wrote read back as empty texts in every type.
    EXPECT_EQ(texts(2), (std::vector<std::string>{"", "", "", "", ""}));
    EXPECT_EQ(texts(3), (std::vector<std::string>{"Тверь", "31.12.1999", "-7.00", "F", "-0.500"}));
    EXPECT_EQ(t.date(1, 1), (Date{2003, 3, 1}));

    // A row the engine adds to that table reads back in python-dbf as that program wrote its own.
    t.reopen(OpenMode::Writable);
    t.append();
    t.setText(0, utf8ToCp1251("Тула"));
    t.setDate(1, Date{2004, 1, 2});
    t.setText(2, "3.5");
    t.setText(3, "T");
    t.setText(4, "-1.25");
    ASSERT_TRUE(t.post());
    t.close();
    for (const char* reader : {"dbfread", "dbf"}) {
        SCOPED_TRACE(reader);
        const std::vector<std::string> dump = readerDump(reader, path);
        // Five lines: the encoding, live records 1, 2 and 4, then deleted record 3, so dump[3] is
        // the engine's new row.
        ASSERT_EQ(dump.size(), 5u);
        EXPECT_EQ(dump[3],
                  "{\"deleted\":false,\"values\":[\"Тула\",\"2004-01-02\",3.5,true,-1.25]}");
    }
}

TEST(DbfInterop, TheCallTableIndexWalksInKeyOrderInIndexDump) {
    test::TempDir dir;
    const std::string path = dir.file("calls.dbf");
    Table t({}, test::fixedToday);
    t.create(path, {FieldDef::date("Date"), FieldDef::character("In_Num", 20)},
             {{"Ind", "In_Num", false}});
    // Seven rows, two with the same key and two with Cyrillic letters; row 3 is then changed from
    // 9 to 100 and row 5 is deleted.
    for (const char* num : {"105", "101", "9", "101", "Б", "А", "10"}) {
        t.append();
        t.setText(1, utf8ToCp1251(num));
        ASSERT_TRUE(t.post());
    }
    t.edit(3);
    t.setText(1, "100");
    ASSERT_TRUE(t.post());
    t.deleteRecord(5);
    t.close();

    ASSERT_TRUE(test::onPath("index_dump"))
        << "index_dump is missing (scripts/setup.sh installs libdbd-xbase-perl)";
    const test::ToolResult r =
        test::runTool("index_dump " + test::shellQuoted(dir.file("calls.mdx")) + " IND 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::string> walk;
    std::istringstream in(cp1251ToUtf8(r.output));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string key, rec;
        words >> key >> rec;
        walk.push_back(key + " " + rec);
    }
    // Deleted rows keep their entries, as dBASE keeps them until the table is packed.
    EXPECT_EQ(walk,
              (std::vector<std::string>{"10 7", "100 3", "101 2", "101 4", "105 1", "А 6", "Б 5"}));
}

TEST(DbfInterop, ATableCutShortByAFailedWriteStaysReadable) {
    test::TempDir dir;
    const std::string path = dir.file("cut.dbf");
    Table t({}, test::fixedToday);
    // Two 40-byte fields give records of 81 bytes.
    t.create(path, {FieldDef::character("Keys", 40), FieldDef::character("Values", 40)});
    // The size of the new table less its end mark is the header length.
    const std::size_t header = dir.read("cut.dbf").size() - 1;
    for (int i = 0; i < 50; ++i) {
        t.append();
        t.setText(0, std::to_string(i));
        t.setText(1, utf8ToCp1251("значение"));
        ASSERT_TRUE(t.post());
    }
    {
        // Room for the header, 20 whole rows and 40 bytes of the 21st.
        test::FileSizeLimit limit(header + 20 * 81 + 40);
        EXPECT_THROW(t.flush(), EngineError);
    }
    t.close();
    // 21 lines: the encoding line and the 20 rows that reached the disk.
    EXPECT_EQ(engineDump(path).size(), 21u);
    expectReadersAgree(path);
}

}  // namespace
}  // namespace velmora
