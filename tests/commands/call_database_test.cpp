/*
 * Runs the call database commands end to end on the CallDatabaseTest folder. createDatabase reads
 * a template and a log into a table with a companion .prm file. closeDatabase clears the state and
 * the view, and openDatabase or openDatabaseFile loads a table again. Every dialog answer and
 * message is scripted in order on the prompts. Each test checks the rows stored, the companion
 * file's fields, the recording view and AppState. Cancelled choices, missing or oversized files
 * and a missing companion file are expected to stop a command with nothing opened.
 */
#include "commands/call_database.h"

#include <gtest/gtest.h>

#include "commands/call_database_fixture.h"
#include "dbase/table.h"
#include "import/companion_file.h"
#include "platform/error.h"
#include "platform/file_time.h"
#include "support/address_space_limit.h"
#include "support/sanitizers.h"

namespace velmora {
namespace {

using test::CallDatabaseTest;
using test::kCallTemplate;

// Each line is 34 bytes, so kLog is 102; the middle line is no call, and the last one ends with LF
// CR instead of CR LF.
const std::string kLog =
    "15/03/03 10:05 101   89161234567\r\n"
    "Date     Time  Ext   Number     \r\n"
    "16/03/03 11:30 102   84951112233\n\r";

TEST_F(CallDatabaseTest, CreateThenOpenGivesTheSameRowsAndTemplate) {
    // The trailing call has no line end yet, so it is not imported. The companion file's next
    // offset stays at 102, so a later import starts at it.
    const std::string logPath = log(kLog + "17/03/03 12:00 103   8");
    chooseFiles(logPath);

    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Complete);

    EXPECT_EQ(view.count, 2);
    EXPECT_TRUE(view.databaseOpen);
    EXPECT_EQ(view.scrollRangeOpen, true);
    EXPECT_EQ(state.callTable.mode(), CallTable::Mode::Reading);
    const std::vector<std::string> created = rows();
    // Dates are stored as yyyymmdd and times gain seconds; the header line yields no row.
    EXPECT_EQ(created, (std::vector<std::string>{"20030315|10:05:00|101|89161234567|",
                                                 "20030316|11:30:00|102|84951112233|"}));
    ASSERT_TRUE(state.currentTemplate);
    EXPECT_EQ(state.currentTemplate->items.size(), 4u);

    // The companion file: template block, log path, creation time, next record offset.
    const CompanionFile prm = readCompanion(dir.read("Bases/calls.prm"));
    EXPECT_EQ(prm.templateBlock, makeTemplateBlock(kCallTemplate));
    EXPECT_EQ(prm.logPath, logPath);
    EXPECT_EQ(prm.creationTime, fileCreationTime(logPath));
    EXPECT_EQ(prm.nextOffset, static_cast<std::int64_t>(kLog.size()));

    // Closing is expected to empty the row count, drop the template and close the table.
    closeDatabase(state, view);
    EXPECT_FALSE(view.databaseOpen);
    EXPECT_EQ(view.count, 0);
    EXPECT_FALSE(state.currentTemplate);
    EXPECT_FALSE(state.callTable.isOpen());

    prompts.expectOpenFile(tablePath);
    EXPECT_TRUE(openDatabase(state, prompts, view));
    // Reopening gives the same rows, and the template comes back with its four items.
    EXPECT_EQ(rows(), created);
    EXPECT_EQ(view.count, 2);
    EXPECT_TRUE(view.databaseOpen);
    EXPECT_EQ(state.currentTemplate->items.size(), 4u);
    // The log alias is the table's own folder, not the log's.
    EXPECT_EQ(state.logFileAlias, dir.file("Bases"));
}

TEST_F(CallDatabaseTest, AnsweringNoKeepsTheRowsAndAddsTheNewOnes) {
    chooseFiles(log(kLog));
    createDatabase(state, prompts, view);
    closeDatabase(state, view);

    // Answering No keeps the two stored rows and imports the same log again on top, giving 4;
    // answering Yes replaces them, giving 2.
    chooseFiles(log(kLog), Answer::No);
    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Complete);
    EXPECT_EQ(view.count, 4);
    closeDatabase(state, view);

    chooseFiles(log(kLog), Answer::Yes);
    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Complete);
    EXPECT_EQ(view.count, 2);
}

TEST_F(CallDatabaseTest, FiveByteLogIsReadAndUnfinishedRecordWaits) {
    chooseFiles(log("ab\r\nc"));  // 5 bytes: one record, the second has no line end yet
    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Complete);
    // Offset 4 is just past "ab\r\n", where "c" begins.
    EXPECT_EQ(readCompanion(dir.read("Bases/calls.prm")).nextOffset, 4);
    // "ab" is no date: the mandatory date item drops it
    EXPECT_EQ(view.count, 0);

    chooseFiles(log("ab\r\nc\r"));  // a lone CR at the end: "c" waits too
    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Complete);
    EXPECT_EQ(readCompanion(dir.read("Bases/calls.prm")).nextOffset, 4);
}

TEST_F(CallDatabaseTest, FileChoicesShowTheirTitlesFoldersAndFilters) {
    chooseFiles(log(kLog));
    createDatabase(state, prompts, view);
    closeDatabase(state, view);
    // The table choice of openDatabase is cancelled; only the dialogs' settings are checked.
    prompts.expectOpenFile(std::nullopt);
    openDatabase(state, prompts, view);

    ASSERT_EQ(prompts.saveChoices.size(), 1u);
    const FileChoice& table = prompts.saveChoices[0];
    EXPECT_EQ(table.title, "Введите имя создаваемой базы телефонных звонков");
    EXPECT_EQ(table.initialDir, dir.file("Bases"));
    EXPECT_EQ(table.filter, "DBF файл (.dbf)|*.dbf|Все файлы|*.*");
    EXPECT_EQ(table.defaultExt, "dbf");
    EXPECT_FALSE(table.overwritePrompt);  // the command asks its own question

    // These are the two opens of createDatabase, then the table choice of openDatabase.
    ASSERT_EQ(prompts.openChoices.size(), 3u);
    EXPECT_EQ(prompts.openChoices[0].title, "Выбирите шаблон базы данных");
    EXPECT_EQ(prompts.openChoices[0].initialDir, dir.file("ATC"));
    EXPECT_EQ(prompts.openChoices[0].filter, "ATC файл (.atc)|*.atc");
    EXPECT_EQ(prompts.openChoices[1].title, "Выбирите лог файл для загрузки в базу");
    EXPECT_EQ(prompts.openChoices[1].initialDir, dir.file("Logs"));
    EXPECT_EQ(prompts.openChoices[1].filter, "Все файлы|*.*|TXT файл (.txt)|*.txt");
    EXPECT_EQ(prompts.openChoices[2].title, "Введите имя базы данных");
    EXPECT_EQ(prompts.openChoices[2].initialDir, dir.file("Bases"));
}

TEST_F(CallDatabaseTest, CancelledChoicesAndMissingFiles) {
    // Each create stops at a later step: table choice cancelled, template choice cancelled,
    // template missing, log missing.
    prompts.expectSaveFile(std::nullopt);
    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Stopped);
    EXPECT_FALSE(state.callTable.isOpen());

    prompts.expectSaveFile(tablePath).expectOpenFile(std::nullopt);
    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Stopped);

    prompts.expectSaveFile(tablePath)
        .expectOpenFile(dir.file("ATC/missing.atc"))
        .expectMessage("Невозможно открыть файл!", "Ошибка");
    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Stopped);

    prompts.expectSaveFile(tablePath)
        .expectOpenFile(templatePath)
        .expectOpenFile(dir.file("Logs/missing.log"))
        .expectMessage("Невозможно открыть файл!", "Ошибка");
    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Stopped);
    EXPECT_FALSE(view.databaseOpen);
    EXPECT_FALSE(state.callTable.isOpen());
    // None of these stops leaves a table file behind.
    EXPECT_FALSE(std::filesystem::exists(tablePath));
}

TEST_F(CallDatabaseTest, FilesTooBigForMemoryAreReported) {
    if (test::kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer's shadow memory takes terabytes of address space, so "
                        "the address space cannot be limited to show running out of memory";
    const std::string bigTemplate = dir.write("ATC/big.atc", "");
    const std::string bigPrm = dir.write("Bases/big.prm", "");
    dir.write("Bases/big.dbf", "");
    std::filesystem::resize_file(bigTemplate, 64 << 20);  // sparse: no disk is used
    std::filesystem::resize_file(bigPrm, 64 << 20);
    templatePath = bigTemplate;

    // The 64 MiB template and companion file cannot be read whole within a 16 MiB address space.
    const test::AddressSpaceLimit limit(16 << 20);
    if (!limit.set()) GTEST_SKIP() << "the address space cannot be limited here";
    prompts.expectSaveFile(tablePath)
        .expectOpenFile(bigTemplate)
        .expectMessage("Невозможно выделить память!", "Сообщение");
    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Stopped);
    EXPECT_FALSE(state.currentTemplate);

    // big.dbf is empty, but its 64 MiB big.prm beside it is expected to give the same memory
    // message on open.
    prompts.expectOpenFile(dir.file("Bases/big.dbf"))
        .expectMessage("Невозможно выделить память!", "Сообщение");
    EXPECT_FALSE(openDatabase(state, prompts, view));
    EXPECT_FALSE(view.databaseOpen);
    // Both memory messages must have been shown.
    prompts.verifyAllShown();
}

TEST_F(CallDatabaseTest, OpenWithoutCompanionNamesThePrmPath) {
    chooseFiles(log(kLog));
    createDatabase(state, prompts, view);
    closeDatabase(state, view);
    std::filesystem::remove(dir.file("Bases/calls.prm"));

    // A fresh view shows that the failed open told it nothing.
    test::RecordingView v;
    prompts.expectOpenFile(tablePath).expectMessage(
        "Файл " + dir.file("Bases/calls.prm") + " не найден!", "Сообщение");
    EXPECT_FALSE(openDatabase(state, prompts, v));
    EXPECT_FALSE(v.databaseOpen);
    EXPECT_FALSE(state.callTable.isOpen());

    // Cancelling the table choice also gives false.
    prompts.expectOpenFile(std::nullopt);
    EXPECT_FALSE(openDatabase(state, prompts, v));
}

// A table named on the command line had no dialog to make sure it is a file.
TEST_F(CallDatabaseTest, OpenByNameSaysWhenThereIsNoSuchFile) {
    // A missing file and a folder both get the not-found message, and the view is never shown a
    // table.
    for (const std::string& name : {dir.file("Bases/none.dbf"), dir.file("Bases")}) {
        SCOPED_TRACE(name);
        prompts.expectMessage("Файл " + name + " не найден!", "Сообщение");
        EXPECT_FALSE(openDatabaseFile(state, prompts, view, name));
        EXPECT_FALSE(view.databaseOpen);
        EXPECT_EQ(view.shown, 0);
    }
    prompts.verifyAllShown();

    chooseFiles(log(kLog));
    createDatabase(state, prompts, view);
    closeDatabase(state, view);
    // An existing path opens like a chosen one, with the same rows, view state and log alias.
    EXPECT_TRUE(openDatabaseFile(state, prompts, view, tablePath));
    EXPECT_EQ(view.count, 2);
    EXPECT_TRUE(view.databaseOpen);
    EXPECT_EQ(state.logFileAlias, dir.file("Bases"));
    EXPECT_EQ(prompts.openChoices.size(), 2u) << "only the template and the log were chosen";
}

TEST_F(CallDatabaseTest, StoredCalcColumnIsEmptyAndTextsAreCut) {
    const std::string tpl = "0\n60\n6\n0\n1\n2\n5\n0\n\n \n";  // whole record is the number
    templatePath = dir.write("ATC/b.atc", tpl);
    chooseFiles(log(std::string(60, '7') + "\r\n"));
    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Complete);
    ASSERT_EQ(state.callTable.rowCount(), 1);
    // Field 5 of record 1 keeps only 40 of the 60 digits.
    EXPECT_EQ(state.callTable.table().view(1, 5), std::string(40, '7'));
    // The stored calc column, field 12, is empty, and so is the date field 0.
    EXPECT_EQ(state.callTable.table().view(1, 12), "");
    EXPECT_EQ(state.callTable.table().view(1, 0), "");
}

}  // namespace
}  // namespace velmora
