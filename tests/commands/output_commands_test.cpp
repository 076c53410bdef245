#include "commands/output_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_runner.h"
#include "commands/startup.h"
#include "dbase/table.h"
#include "filter/filter_change.h"
#include "platform/codepage.h"
#include "substitution/substitution_table.h"
#include "support/call_table_fixture.h"
#include "support/file_size_limit.h"
#include "support/fixed_today.h"
#include "support/scripted_prompts.h"
#include "support/scripted_windows.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using test::TestCall;

TestCall call(const char* inNum, const char* phone, const char* cost) {
    return {Date{2003, 3, 1},
            {{"Time", "9:05:07"},
             {"Dlit", "0:01:30"},
             {"In_Num", inNum},
             {"Ext_Line", "12"},
             {"Phone_Num", phone},
             {"Cost", cost},
             {"Dir", "Исх"},
             {"Place", "Москва"}}};
}

// An installation with a call database open read-only, on a comma locale.
class OutputCommandsTest : public ::testing::Test {
protected:
    OutputCommandsTest() {
        applySystemFormats(state, SystemFormats{});
        state.installed = true;
        state.installFolder = InstallFolder(dir.path());
        state.installFolder.createAll();
    }
    void openCalls(const std::vector<TestCall>& calls) {
        Table writer(state.formats, test::fixedToday);
        test::createCallTable(writer, dir.file("Bases/calls.dbf"), calls);
        writer.close();
        state.callTable.openForReading(dir.file("Bases/calls.dbf"));
    }
    void filter(const char* expression) {
        ApplyFilterText(state.callTable.table(), expression, false);
    }

    // The report's labels and its lines' In_Num and Phone_Num texts, as the preview got them.
    struct Preview {
        ReportLabels labels;
        std::vector<std::string> lines;
        bool tableReadOnly = false;
    };
    Preview preview() {
        Preview seen;
        test::ScriptedWindows windows;
        windows.expectReportPreview([&](const ReportLines& lines, const ReportLabels& labels) {
            seen.labels = labels;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                seen.lines.push_back(lines.text(i, OutputColumn::In_Num) + " " +
                                     lines.text(i, OutputColumn::Phone_Num));
            }
            seen.tableReadOnly = state.callTable.mode() == CallTable::Mode::Reading;
        });
        previewReport(state, windows, Date{2003, 3, 20}, Time{14, 5, 9});
        return seen;
    }

    test::TempDir dir;
    AppState state;
};

// Costs 5, blank and 1,5 over three visible rows, a fourth row hidden: counted, added up and
// listed are the visible rows only; the table stays read-only while the preview is shown.
TEST_F(OutputCommandsTest, TheReportCountsAndListsTheVisibleCalls) {
    openCalls({call("101", "84951234567", "5"), call("102", "2345678", ""),
               call("103", "84957654321", "1,5"), call("999", "3456789", "100")});
    filter("In_Num<'999'");
    const Preview seen = preview();
    EXPECT_EQ(seen.labels.count, "Всего 3 записей");
    EXPECT_EQ(seen.labels.total, "Итого 6,5");
    EXPECT_EQ(seen.labels.stamp, "20.03.2003 14:05:09");
    EXPECT_EQ(seen.lines,
              (std::vector<std::string>{"101 84951234567", "102 2345678", "103 84957654321"}));
    EXPECT_TRUE(seen.tableReadOnly);
    EXPECT_EQ(state.callTable.mode(), CallTable::Mode::Reading);

    filter("In_Num='none'");
    const Preview empty = preview();
    EXPECT_EQ(empty.labels.count, "Всего 0 записей");
    EXPECT_EQ(empty.labels.total, "Итого 0");
    EXPECT_TRUE(empty.lines.empty());
}

// With slot 3 bound the phone column prints the substituted name; unbound, the number.
TEST_F(OutputCommandsTest, TheReportFollowsTheBindings) {
    openCalls({call("101", "84951234567", "5"), call("102", "2345678", "")});
    const std::string names = dir.file("Bases/names.dbf");
    {
        Table slot({}, test::fixedToday);
        slot.create(names, substitutionFields());
        slot.append();
        slot.setText(0, "84951234567");
        slot.setText(1, utf8ToCp1251("Дирекция"));
        ASSERT_TRUE(slot.post());
        slot.close();
    }
    state.bindings.bind(2, names);
    EXPECT_EQ(preview().lines, (std::vector<std::string>{"101 Дирекция", "102 "}));
    state.bindings.unbind(2);
    EXPECT_EQ(preview().lines, (std::vector<std::string>{"101 84951234567", "102 2345678"}));
}

TEST_F(OutputCommandsTest, TheCsvChoiceIsTheCsvFolderWithDefaultProposed) {
    const FileChoice choice = csvFileChoice(state);
    EXPECT_EQ(choice.title, "Импортирование в CSV");
    EXPECT_EQ(choice.initialDir, state.installFolder.path(Subfolder::CsvFiles));
    EXPECT_EQ(choice.filter, "CSV файл (.csv)|*.csv");
    EXPECT_EQ(choice.defaultExt, "csv");
    EXPECT_EQ(choice.fileName, "Default");
    EXPECT_TRUE(choice.overwritePrompt);
}

// The visible rows go to the chosen file, replacing what it held; the progress bar runs from
// 0 and is back at 0 afterwards; nothing is said when it went well.
TEST_F(OutputCommandsTest, CsvExportWritesTheVisibleCallsToTheChosenFile) {
    openCalls({call("101", "84951234567", "5"), call("999", "2345678", ""),
               call("103", "84957654321", "")});
    filter("In_Num<'999'");
    const std::string out = dir.write("CSV_Files/Default.csv", "old contents, longer than the new");
    test::ScriptedPrompts prompts;
    prompts.expectSaveFile(out);

    EXPECT_TRUE(exportCallsToCsv(state, prompts));

    EXPECT_EQ(dir.read("CSV_Files/Default.csv"),
              utf8ToCp1251("01.03.2003;9:05:07;0:01:30;101;12;84951234567;;5;Исх;Москва;;\r\n"
                           "01.03.2003;9:05:07;0:01:30;103;12;84957654321;;;Исх;Москва;;\r\n"));
    EXPECT_EQ(prompts.saveChoices.at(0).title, "Импортирование в CSV");
    EXPECT_EQ(prompts.progress, (std::vector<int>{0, 0, 50, 0}));
}

TEST_F(OutputCommandsTest, CsvExportCancelledWritesNothing) {
    openCalls({call("101", "84951234567", "5")});
    test::ScriptedPrompts prompts;
    prompts.expectSaveFile(std::nullopt);
    EXPECT_FALSE(exportCallsToCsv(state, prompts));
    EXPECT_TRUE(std::filesystem::is_empty(state.installFolder.path(Subfolder::CsvFiles)));
    EXPECT_TRUE(prompts.progress.empty());
}

// A file that cannot be created, and a disk that fills up during the export: each is said in
// its message, the progress bar is back at 0, and no cut file is left behind.
TEST_F(OutputCommandsTest, CsvExportFailuresAreSaid) {
    std::vector<TestCall> calls;
    for (int i = 0; i < 2000; ++i) calls.push_back(call("101", "84951234567", "5"));
    openCalls(calls);

    const std::string unreachable = dir.file("no such folder/out.csv");
    test::ScriptedPrompts prompts;
    prompts.expectSaveFile(unreachable).expectMessage("Невозможно создать файл!", "Сообщение");
    EXPECT_FALSE(exportCallsToCsv(state, prompts));
    EXPECT_EQ(prompts.progress.back(), 0);

    const std::string full = dir.file("CSV_Files/full.csv");
    prompts.expectSaveFile(full).expectMessage("Ошибка записи файла " + full + "!", "Ошибка");
    {
        test::FileSizeLimit limit(10'000);
        EXPECT_FALSE(exportCallsToCsv(state, prompts));
    }
    EXPECT_FALSE(std::filesystem::exists(full));
    EXPECT_EQ(prompts.progress.back(), 0);
}

}  // namespace
}  // namespace velmora
