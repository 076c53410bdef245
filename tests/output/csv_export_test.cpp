#include "output/csv_export.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/error.h"
#include "support/call_table_fixture.h"
#include "support/fixed_today.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using test::TestCall;

TestCall fullCall() {
    return {Date{2003, 3, 1},
            {{"Time", "9:05:07"},
             {"Dlit", "0:01:30"},
             {"In_Num", "101"},
             {"Ext_Line", "12"},
             {"Phone_Num", "84951234567"},
             {"Bill_Code", "77"},
             {"Cost", "5"},
             {"Dir", "Исх"},
             {"Place", "Москва"},
             {"Prop_1", "a"},
             {"Prop_2", "b"},
             {"Calc", "never"}}};
}

class CsvExportTest : public ::testing::Test {
protected:
    void make(const std::vector<TestCall>& calls) {
        test::createCallTable(table, m_dir.file("calls.dbf"), calls);
        table.reopen(OpenMode::ReadOnly);
    }
    CsvResult exportTo(const std::string& path) { return exportCsv(table, path); }
    std::string out() const { return m_dir.file("out.csv"); }
    std::string written() const { return m_dir.read("out.csv"); }

    test::TempDir m_dir;
    Table table{{}, test::fixedToday};
};

// Twelve fields in table order, ";" between them, CR LF after each line; a ";" inside a
// field is written as it is; an empty cost and an empty date leave adjacent separators;
// leading blanks stay, trailing ones go; bytes are the stored cp1251.
TEST_F(CsvExportTest, ExactBytesOfASmallTable) {
    TestCall odd = fullCall();
    odd.date.reset();
    odd.texts = {{"In_Num", " 102"}, {"Place", "Москва;центр"}, {"Cost", ""}};
    make({fullCall(), odd});
    const CsvResult result = exportTo(out());
    EXPECT_EQ(result.status, CsvStatus::Written);
    EXPECT_EQ(result.rows, 2u);
    EXPECT_EQ(csvExportMessage(result, out()), std::nullopt);
    EXPECT_EQ(written(),
              utf8ToCp1251("01.03.2003;9:05:07;0:01:30;101;12;84951234567;77;5;Исх;Москва;a;b\r\n"
                           ";;; 102;;;;;;Москва;центр;;\r\n"));
}

// Bound slots change the grid and the report, never the file.
TEST_F(CsvExportTest, SubstitutedColumnsAreNeverWritten) {
    make({fullCall()});
    test::TempDir slotDir;
    Table slot{{}, test::fixedToday};
    slot.create(slotDir.file("names.dbf"),
                {FieldDef::character("Keys", 40), FieldDef::character("Values", 40)});
    for (const char* key : {"101", "12", "84951234567"}) {
        slot.append();
        slot.setText(slot.field("Keys"), key);
        slot.setText(slot.field("Values"), "name");
        slot.post();
    }
    slot.reopen(OpenMode::ReadOnly);
    table.setLookup({"Calc", "In_Num", &slot, "Keys", "Values", 20});
    table.setLookup({"Ext_Line_Zam", "Ext_Line", &slot, "Keys", "Values", 20});
    table.setLookup({"Phone_Num_Zam", "Phone_Num", &slot, "Keys", "Values", 20});
    ASSERT_EQ(exportTo(out()).status, CsvStatus::Written);
    EXPECT_EQ(written(), utf8ToCp1251("01.03.2003;9:05:07;0:01:30;101;12;84951234567;77;5;Исх;"
                                      "Москва;a;b\r\n"));
}

TEST_F(CsvExportTest, OnlyVisibleRowsAndAnExistingFileIsReplaced) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> shown;
        std::string expected;
    };
    const Case cases[] = {
        {"no visible row gives an empty file", {}, ""},
        {"hidden rows are left out", {2}, "2;\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make({{std::nullopt, {{"In_Num", "1"}}}, {std::nullopt, {{"In_Num", "2"}}}});
        table.setFilterRecord([shown = c.shown](const Table&, std::uint32_t r) {
            return std::find(shown.begin(), shown.end(), r) != shown.end();
        });
        table.setFiltered(true);
        m_dir.write("out.csv", std::string(5000, 'x'));
        ASSERT_EQ(exportTo(out()).status, CsvStatus::Written);
        // Only the In_Num of the expected row is filled: its line is ";;;" + number + ";;...".
        std::string expected;
        if (!c.shown.empty()) expected = ";;;2;;;;;;;;\r\n";
        EXPECT_EQ(written(), expected);
    }
}

// Lines go out in blocks of a megabyte; the file is the same, byte for byte, as the lines
// written one after another, and the progress runs from 0 as the rows are written.
TEST_F(CsvExportTest, LargeExportIsTheLinesInOrder) {
    std::vector<TestCall> calls;
    std::string expected;
    for (int i = 0; i < 30000; ++i) {
        const std::string n = std::to_string(i);
        calls.push_back({Date{2003, 3, 1 + i % 28},
                         {{"In_Num", n}, {"Phone_Num", "8495" + n}, {"Place", "Москва"}}});
        char date[16];
        std::snprintf(date, sizeof date, "%02d.03.2003", 1 + i % 28);
        expected += std::string(date) + ";;;" + n + ";;8495" + n + ";;;;" + utf8ToCp1251("Москва") +
                    ";;\r\n";
    }
    make(calls);
    ASSERT_GT(expected.size(), 1u << 20);
    std::vector<int> progress;
    const CsvResult result = exportCsv(table, out(), [&](int p) { progress.push_back(p); });
    EXPECT_EQ(result.status, CsvStatus::Written);
    EXPECT_EQ(result.rows, 30000u);
    EXPECT_TRUE(written() == expected);
    ASSERT_EQ(progress.size(), 100u);
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 99);
}

TEST_F(CsvExportTest, FileThatCannotBeCreated) {
    make({fullCall()});
    const std::string path = m_dir.file("missing/out.csv");
    const CsvResult result = exportTo(path);
    EXPECT_EQ(result.status, CsvStatus::NotCreated);
    EXPECT_EQ(csvExportMessage(result, path),
              (CsvMessage{"Невозможно создать файл!", "Сообщение"}));
}

// Choosing the table itself, its index or its companion file would empty what the export
// reads from.
TEST_F(CsvExportTest, TableFilesAreNotOverwritten) {
    make({fullCall()});
    m_dir.write("calls.prm", "companion");
    for (const char* name : {"calls.dbf", "calls.mdx", "calls.prm"}) {
        SCOPED_TRACE(name);
        const std::string before = m_dir.read(name);
        EXPECT_EQ(exportTo(m_dir.file(name)).status, CsvStatus::NotCreated);
        EXPECT_EQ(m_dir.read(name), before);
    }
    EXPECT_EQ(table.rowCount(), 1u);
}

// A full disk: the export stops with the write error, and a device is not removed.
TEST_F(CsvExportTest, FullDiskIsAWriteError) {
    make({fullCall()});
    const CsvResult result = exportTo("/dev/full");
    EXPECT_EQ(result.status, CsvStatus::WriteFailed);
    EXPECT_FALSE(result.reason.empty());
    EXPECT_EQ(csvExportMessage(result, "/dev/full"),
              (CsvMessage{"Ошибка записи файла /dev/full!", "Ошибка"}));
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

// A file the disk cuts short (a file size limit in a child process) is not left behind to be
// taken for a whole export.
TEST_F(CsvExportTest, CutFileIsRemoved) {
    make(std::vector<TestCall>(100, fullCall()));
    m_dir.write("out.csv", "old contents");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(exportTo(out()).status == CsvStatus::WriteFailed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(std::filesystem::exists(out()));
}

TEST_F(CsvExportTest, ClosedTableIsAnErrorBeforeTheFileIsTouched) {
    make({fullCall()});
    table.close();
    m_dir.write("out.csv", "keep");
    EXPECT_THROW(exportTo(out()), EngineError);
    EXPECT_EQ(written(), "keep");
}

}  // namespace
}  // namespace velmora
