// "Обновить..." and "Обновить из..." on a log that the test writes while the database is
// open: each call of the log stored once, whatever happened to the log or the run, and the
// companion file's exact bytes after each run.
#include "commands/database_update.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "commands/call_database_fixture.h"
#include "commands/command_runner.h"
#include "import/companion_file.h"
#include "import/record_parser.h"
#include "import/update_journal.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/file_time.h"
#include "support/address_space_limit.h"
#include "support/file_size_limit.h"
#include "support/fixed_today.h"

namespace velmora {
namespace {

using test::callLog;
using test::kCallTemplate;

const auto kRecordBytes = static_cast<std::int64_t>(callLog(1).size());

// The extensions of `count` calls of callLog from `first`.
std::vector<std::string> extensions(int first, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(std::to_string(first + i));
    return out;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class DatabaseUpdateTest : public test::CallDatabaseTest {
protected:
    // Creates the database from a log of these bytes at `name` and leaves it open.
    void createFrom(std::string_view bytes, std::string_view name = "Logs/a.log") {
        logPath = dir.write(name, bytes);
        chooseFiles(logPath);
        ASSERT_EQ(createDatabase(state, prompts, view), CreateOutcome::Complete);
        prompts.verifyAllShown();
    }

    // The exchange writes on: the same file grows.
    void grow(std::string_view bytes) const {
        std::ofstream(logPath, std::ios::binary | std::ios::app) << bytes;
    }
    // The log is rewritten in place: cut, then written again, the same file all along.
    void rewriteInPlace(std::string_view bytes) const {
        std::ofstream(logPath, std::ios::binary | std::ios::trunc) << bytes;
    }
    // A new file takes the log's name (a rotated or re-created log).
    void replace(std::string_view bytes) const {
        const std::string fresh = dir.write("Logs/fresh.tmp", bytes);
        std::filesystem::rename(fresh, logPath);
    }

    UpdateOutcome update() { return updateDatabase(state, prompts, view); }
    UpdateOutcome updateFrom() { return updateDatabaseFrom(state, prompts, view); }

    // The In_Num of every row of the open table, in file order.
    std::vector<std::string> stored() {
        std::vector<std::string> out;
        for (const std::string& row : rows()) {
            const std::size_t a = row.find('|', row.find('|') + 1);
            out.push_back(row.substr(a + 1, row.find('|', a + 1) - a - 1));
        }
        return out;
    }

    std::string prm() const { return dir.read("Bases/calls.prm"); }
    // The companion file as an update must leave it: the template block as created, the log
    // path in cp1251, the log's creation time now and `offset`.
    std::string expectedPrm(std::int64_t offset) const {
        const auto time = fileCreationTime(logPath);
        EXPECT_TRUE(time);
        return std::to_string(templateText.size()) + " " + templateText + utf8ToCp1251(logPath) +
               "\n" + std::to_string(time->low) + "\n" + std::to_string(time->high) + "\n" +
               std::to_string(offset) + " ";
    }

    // How every run ends: the table open for reading and shown, its count in the label, the
    // progress bar at 0, no journal left.
    void expectShownAgain() {
        prompts.verifyAllShown();
        EXPECT_EQ(state.callTable.mode(), CallTable::Mode::Reading);
        EXPECT_EQ(view.count, state.callTable.rowCount());
        ASSERT_FALSE(prompts.progress.empty());
        EXPECT_EQ(prompts.progress.back(), 0);
        EXPECT_FALSE(std::filesystem::exists(journalPath(tablePath)));
    }

    std::string logPath;
    std::string templateText = kCallTemplate;
};

TEST_F(DatabaseUpdateTest, AGrowingLogIsReadOnceRecordByRecord) {
    createFrom(callLog(2));

    prompts.expectMessage("Файл лога не обновлялся!", "Сообщение");
    EXPECT_EQ(update(), UpdateOutcome::NothingNew);
    prompts.verifyAllShown();
    EXPECT_EQ(prm(), expectedPrm(2 * kRecordBytes));
    EXPECT_EQ(state.callTable.mode(), CallTable::Mode::Reading);

    // Two whole records and half of a third: the third waits until its line end comes.
    const std::string third = callLog(1, 10004);
    grow(callLog(2, 10002) + third.substr(0, 20));
    const int shown = view.shown;
    EXPECT_EQ(update(), UpdateOutcome::Updated);
    expectShownAgain();
    EXPECT_GT(view.shown, shown);
    EXPECT_EQ(stored(), extensions(10000, 4));
    EXPECT_EQ(prm(), expectedPrm(4 * kRecordBytes));

    grow(third.substr(20));
    EXPECT_EQ(update(), UpdateOutcome::Updated);
    expectShownAgain();
    EXPECT_EQ(stored(), extensions(10000, 5));
    EXPECT_EQ(view.count, 5);
    EXPECT_EQ(prm(), expectedPrm(5 * kRecordBytes));

    prompts.expectMessage("Файл лога не обновлялся!", "Сообщение");
    EXPECT_EQ(update(), UpdateOutcome::NothingNew);
    EXPECT_EQ(stored(), extensions(10000, 5));
}

TEST_F(DatabaseUpdateTest, AReplacedLogIsReadFromItsStartEvenWhenShorter) {
    createFrom(callLog(4));
    replace(callLog(2, 20000));
    EXPECT_EQ(update(), UpdateOutcome::Updated);
    expectShownAgain();
    EXPECT_EQ(stored(), extensions(10000, 4) + extensions(20000, 2));
    EXPECT_EQ(prm(), expectedPrm(2 * kRecordBytes));

    replace("abcd");
    const std::string before = prm();
    prompts.expectMessage("Выбранный файл пуст!", "Сообщение");
    EXPECT_EQ(update(), UpdateOutcome::Stopped);
    EXPECT_EQ(prm(), before);
    EXPECT_EQ(stored().size(), 6u);
}

TEST_F(DatabaseUpdateTest, ALogCutAndGrownInPlaceResumesAtTheStoredOffset) {
    createFrom(callLog(3));
    rewriteInPlace(callLog(2, 20000));  // the same file, now shorter than the offset
    prompts.expectMessage("Файл лога не обновлялся!", "Сообщение");
    EXPECT_EQ(update(), UpdateOutcome::NothingNew);

    rewriteInPlace(callLog(5, 20000));
    EXPECT_EQ(update(), UpdateOutcome::Updated);
    expectShownAgain();
    EXPECT_EQ(stored(), extensions(10000, 3) + extensions(20003, 2));
    EXPECT_EQ(prm(), expectedPrm(5 * kRecordBytes));
}

// The checks before anything is written, in their order; each leaves the table, its
// companion file and its window as they were.
TEST_F(DatabaseUpdateTest, EachCheckStopsWithItsMessageAndChangesNothing) {
    createFrom(callLog(2));
    const std::string prmPath = dir.file("Bases/calls.prm");
    const std::string created = prm();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string message;
        const char* caption;
    };
    const Case cases[] = {
        {"no companion file", [&] { std::filesystem::remove(prmPath); },
         "Файл " + prmPath + " не найден!", "Сообщение"},
        {"no log", [&] { std::filesystem::remove(logPath); },
         "Файл лога " + logPath + " не найден!", "Сообщение"},
        {"the log a folder",
         [&] {
             std::filesystem::remove(logPath);
             std::filesystem::create_directory(logPath);
         },
         "Невозможно открыть файл!", "Ошибка"},
        {"a replaced log of 4 bytes", [&] { replace("15/0"); }, "Выбранный файл пуст!",
         "Сообщение"},
        {"a companion file naming the table as its log",
         [&] {
             CompanionFile c = readCompanion(created);
             c.logPath = tablePath;
             dir.write("Bases/calls.prm", companionText(c));
         },
         "Файл " + tablePath + " — это выбранный лог-файл; он не может быть перезаписан!",
         "Ошибка"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(logPath);
        dir.write("Logs/a.log", callLog(3));
        dir.write("Bases/calls.prm", created);
        c.arrange();
        const std::string before = std::filesystem::exists(prmPath) ? prm() : std::string("(none)");
        const long long count = view.count;
        prompts.expectMessage(c.message, c.caption);
        EXPECT_EQ(update(), UpdateOutcome::Stopped);
        prompts.verifyAllShown();
        EXPECT_EQ(std::filesystem::exists(prmPath) ? prm() : std::string("(none)"), before);
        EXPECT_EQ(stored(), extensions(10000, 2));
        EXPECT_EQ(state.callTable.mode(), CallTable::Mode::Reading);
        EXPECT_EQ(view.count, count);
        EXPECT_FALSE(std::filesystem::exists(journalPath(tablePath)));
    }

    dir.write("Bases/calls.prm", "2 ab");
    prompts.expectError("поврежден");
    EXPECT_FALSE(runCommand(prompts, [&] { update(); }));
    prompts.verifyAllShown();
    EXPECT_EQ(state.callTable.mode(), CallTable::Mode::Reading);
}

TEST_F(DatabaseUpdateTest, ACompanionFileTooBigForMemoryIsReported) {
    if (test::kAddressSanitizer) GTEST_SKIP() << "the address space cannot be limited here";
    createFrom(callLog(2));
    std::filesystem::resize_file(dir.file("Bases/calls.prm"), 64 << 20);
    const test::AddressSpaceLimit limit(16 << 20);
    if (!limit.set()) GTEST_SKIP() << "the address space cannot be limited here";
    prompts.expectMessage("Невозможно выделить память!", "Сообщение");
    EXPECT_EQ(update(), UpdateOutcome::Stopped);
    prompts.verifyAllShown();
}

// The template block is copied as the companion file holds it, whatever bytes it has; the
// current template read at open is what parses the records.
TEST_F(DatabaseUpdateTest, TheTemplateBlockIsKeptByteForByte) {
    createFrom(callLog(2));
    CompanionFile c = readCompanion(prm());
    c.templateBlock = "9 \r\n\x01\xFF x\r\n\x1A";
    dir.write("Bases/calls.prm", companionText(c));
    grow(callLog(1, 10002));
    EXPECT_EQ(update(), UpdateOutcome::Updated);
    EXPECT_EQ(prm(),
              c.templateBlock +
                  expectedPrm(3 * kRecordBytes).substr(makeTemplateBlock(kCallTemplate).size()));
}

// A log whose name holds Cyrillic letters is stored in cp1251 and found again by its name.
TEST_F(DatabaseUpdateTest, ALogWithACyrillicNameIsFoundAgain) {
    createFrom(callLog(2), "Logs/Звонки за март.log");
    EXPECT_NE(prm().find(utf8ToCp1251("Звонки за март.log") + "\n"), std::string::npos);
    grow(callLog(1, 10002));
    EXPECT_EQ(update(), UpdateOutcome::Updated);
    EXPECT_EQ(stored(), extensions(10000, 3));
    EXPECT_EQ(prm(), expectedPrm(3 * kRecordBytes));
}

// A record the log or the template gets wrong stops the update there: the calls before it
// stay, the companion file points at it, and every update stops at it again until the log is
// mended; then it is read, once.
TEST_F(DatabaseUpdateTest, AnUpdateStoppedByABadRecordResumesAtIt) {
    createFrom(callLog(2));
    const std::string good = callLog(1, 10003);
    grow(callLog(1, 10002) + good.substr(0, good.size() - 2) + "\rX" + callLog(1, 10004));
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        prompts.expectMessage("Не правильный формат лог-файла!", "Ошибка4");
        EXPECT_EQ(update(), UpdateOutcome::EndedEarly);
        expectShownAgain();
        EXPECT_EQ(stored(), extensions(10000, 3));
        EXPECT_EQ(view.count, 3);
        EXPECT_EQ(prm(), expectedPrm(3 * kRecordBytes));
    }
    rewriteInPlace(callLog(5));
    EXPECT_EQ(update(), UpdateOutcome::Updated);
    EXPECT_EQ(stored(), extensions(10000, 5));
    EXPECT_EQ(prm(), expectedPrm(5 * kRecordBytes));
}

TEST_F(DatabaseUpdateTest, AConversionErrorStopsTheUpdateAtItsRecord) {
    // A number parameter at 9: "#2" is no number.
    templateText = "0\n8\n1\n1\n/DD/MM/YY\n9\n5\n6\n0\n1\n1\n5\n0\n#\nx\n";
    templatePath = dir.write("ATC/var.atc", templateText);
    createFrom("15/03/03 1\r\n");
    grow("16/03/03 2\r\n16/03/03 #2\r\n17/03/03 3\r\n");
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        EXPECT_THROW(update(), ConversionError);
        expectShownAgain();
        EXPECT_EQ(state.callTable.rowCount(), 2);
        EXPECT_EQ(prm(), expectedPrm(24));
    }
}

// The first-hour early end: a "Создать..." stopped by a bad record leaves a companion file at
// that record, and a later update resumes exactly there.
TEST_F(DatabaseUpdateTest, AnUpdateResumesWhereAnEarlyEndingCreateStopped) {
    logPath = log(callLog(2) + "15/03/03 10:05 10002  8\rX");
    chooseFiles(logPath);
    prompts.expectMessage("Не правильный формат лог-файла!", "Ошибка4");
    ASSERT_EQ(createDatabase(state, prompts, view), CreateOutcome::EndedEarly);
    EXPECT_EQ(prm(), expectedPrm(2 * kRecordBytes));

    prompts.expectMessage("Не правильный формат лог-файла!", "Ошибка4");
    EXPECT_EQ(update(), UpdateOutcome::EndedEarly);
    EXPECT_EQ(stored(), extensions(10000, 2));

    rewriteInPlace(callLog(4));
    EXPECT_EQ(update(), UpdateOutcome::Updated);
    EXPECT_EQ(stored(), extensions(10000, 4));
    EXPECT_EQ(prm(), expectedPrm(4 * kRecordBytes));
}

// Keeping the new rows beside the old companion file would make the next update
// read them again: the rows go back out instead, and the next update stores them once.
TEST_F(DatabaseUpdateTest, ACompanionFileThatCannotBeRewrittenTakesTheRowsBack) {
    createFrom(callLog(2));
    const std::string before = prm();
    grow(callLog(2, 10002));
    dir.write("Bases/calls.prm.tmp/blocked", "");
    prompts.expectMessage("Невозможно создать файл!", "Сообщение");
    EXPECT_EQ(update(), UpdateOutcome::Stopped);
    expectShownAgain();
    EXPECT_EQ(stored(), extensions(10000, 2));
    EXPECT_EQ(view.count, 2);
    EXPECT_EQ(prm(), before);

    std::filesystem::remove_all(dir.file("Bases/calls.prm.tmp"));
    EXPECT_EQ(update(), UpdateOutcome::Updated);
    EXPECT_EQ(stored(), extensions(10000, 4));
    EXPECT_EQ(prm(), expectedPrm(4 * kRecordBytes));
}

// A full disk part-way: the calls that reached the disk are claimed and no more; the next
// update goes on from the first one lost.
TEST_F(DatabaseUpdateTest, AWriteFailureKeepsWhatReachedTheDiskAndResumesAfterIt) {
    createFrom(callLog(2));
    grow(callLog(40000, 10002));
    prompts.expectError("Не удалось записать таблицу");
    {
        const test::FileSizeLimit limit(3 << 20);
        EXPECT_FALSE(runCommand(prompts, [&] { update(); }));
    }
    expectShownAgain();
    const std::int64_t rows = state.callTable.rowCount();
    EXPECT_GT(rows, 2);
    EXPECT_LT(rows, 40002);
    EXPECT_EQ(prm(), expectedPrm(rows * kRecordBytes));

    EXPECT_EQ(update(), UpdateOutcome::Updated);
    EXPECT_EQ(stored(), extensions(10000, 40002));
}

TEST_F(DatabaseUpdateTest, UpdateFromAppendsAWholeLogOfAnyRecordLength) {
    createFrom(callLog(2));
    const std::string before = prm();
    std::string longRecords;
    for (int i = 0; i < 3; ++i) {
        const std::string line = callLog(1, 30000 + i);
        longRecords += line.substr(0, line.size() - 2) + std::string(300, '.') + "\r\n";
    }
    const std::string other = dir.write("Logs/other.log", longRecords + "15/03/03");
    prompts.expectOpenFile(other);
    EXPECT_EQ(updateFrom(), UpdateOutcome::Updated);
    expectShownAgain();
    EXPECT_EQ(stored(), extensions(10000, 2) + extensions(30000, 3));
    EXPECT_EQ(view.count, 5);
    EXPECT_EQ(prm(), before) << "the companion file is not touched";

    ASSERT_FALSE(prompts.openChoices.empty());
    const FileChoice& choice = prompts.openChoices.back();
    EXPECT_EQ(choice.title, "Выбирите лог файл для загрузки в базу");
    EXPECT_EQ(choice.initialDir, dir.file("Logs"));
    EXPECT_EQ(choice.filter, "Все файлы|*.*|TXT файл (.txt)|*.txt");
    EXPECT_EQ(choice.defaultExt, "");

    // The database's own log goes on from where the companion file says.
    grow(callLog(1, 10002));
    EXPECT_EQ(update(), UpdateOutcome::Updated);
    EXPECT_EQ(stored(), extensions(10000, 2) + extensions(30000, 3) + extensions(10002, 1));
}

TEST_F(DatabaseUpdateTest, UpdateFromStopsWithItsMessagesAndChangesNothing) {
    createFrom(callLog(2));
    const std::string before = prm();
    struct Case {
        const char* name;
        std::optional<std::string> chosen;
        const char* message;
        const char* caption;
    };
    const Case cases[] = {
        {"cancelled", std::nullopt, nullptr, nullptr},
        {"a log of 4 bytes", dir.write("Logs/short.log", "15/0"), "Выбранный файл пуст!",
         "Сообщение"},
        {"no such log", dir.file("Logs/none.log"), "Невозможно открыть файл!", "Ошибка"},
        {"a folder", dir.file("Logs"), "Невозможно открыть файл!", "Ошибка"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.expectOpenFile(c.chosen);
        if (c.message) prompts.expectMessage(c.message, c.caption);
        EXPECT_EQ(updateFrom(), UpdateOutcome::Stopped);
        prompts.verifyAllShown();
        EXPECT_EQ(state.callTable.mode(), CallTable::Mode::Reading);
        EXPECT_EQ(stored(), extensions(10000, 2));
        EXPECT_EQ(prm(), before);
    }

    // The table's own files are never read as a log, so never written while read.
    const std::string own = dir.file("Bases/calls.prm");
    prompts.expectOpenFile(own).expectMessage(
        "Файл " + own + " — это выбранный лог-файл; он не может быть перезаписан!", "Ошибка");
    EXPECT_EQ(updateFrom(), UpdateOutcome::Stopped);
    EXPECT_EQ(prm(), before);
}

TEST_F(DatabaseUpdateTest, UpdateFromKeepsTheCallsBeforeABadRecord) {
    createFrom(callLog(2));
    const std::string other =
        dir.write("Logs/other.log", callLog(2, 30000) + "15/03/03 10:05 3\n" + callLog(1, 30003));
    prompts.expectOpenFile(other).expectMessage("Не правильный формат лог-файла!", "Ошибка4");
    EXPECT_EQ(updateFrom(), UpdateOutcome::EndedEarly);
    expectShownAgain();
    EXPECT_EQ(stored(), extensions(10000, 2) + extensions(30000, 2));
}

// A full disk interrupts "Обновить из...": its calls go again, so that running it once more
// stores each of them once.
TEST_F(DatabaseUpdateTest, UpdateFromInterruptedByAWriteFailureIsUndone) {
    createFrom(callLog(2));
    const std::string other = dir.write("Logs/other.log", callLog(40000, 30000));
    prompts.expectOpenFile(other).expectError("Не удалось записать таблицу");
    {
        const test::FileSizeLimit limit(3 << 20);
        EXPECT_FALSE(runCommand(prompts, [&] { updateFrom(); }));
    }
    expectShownAgain();
    EXPECT_EQ(stored(), extensions(10000, 2));
    EXPECT_EQ(view.count, 2);

    prompts.expectOpenFile(other);
    EXPECT_EQ(updateFrom(), UpdateOutcome::Updated);
    EXPECT_EQ(stored(), extensions(10000, 2) + extensions(30000, 40000));
}

// A run killed after its journal and some rows: the next update takes the unclaimed rows back
// out before it reads the log again, so each call is stored once.
TEST_F(DatabaseUpdateTest, TheNextUpdateUndoesAnInterruptedOne) {
    createFrom(callLog(2));
    grow(callLog(3, 10002));
    const CompanionFile was = readCompanion(prm());
    {
        CallTable killed({}, test::fixedToday);
        killed.openForWriting(tablePath);
        beginJournal(tablePath, {JournalKind::Update, 2, was.creationTime, was.nextOffset});
        RecordParser parser(*state.currentTemplate, state.formats, 2003);
        char separator = ':';
        parser.parse(callLog(1, 10002).substr(0, kRecordBytes - 2), separator, killed);
        killed.flushRows();
        killed.discard();
    }
    EXPECT_EQ(update(), UpdateOutcome::Updated);
    expectShownAgain();
    EXPECT_EQ(stored(), extensions(10000, 5));
    EXPECT_EQ(prm(), expectedPrm(5 * kRecordBytes));
}

// A run killed after it replaced the companion file leaves a journal whose rows are claimed:
// the next update keeps them and removes the journal, even when the log has nothing new.
TEST_F(DatabaseUpdateTest, ALeftoverJournalGoesWithTheNextUpdateEvenWithNothingNew) {
    createFrom(callLog(2));
    beginJournal(tablePath, {JournalKind::Update, 1, {1, 2}, 33});
    prompts.expectMessage("Файл лога не обновлялся!", "Сообщение");
    EXPECT_EQ(update(), UpdateOutcome::NothingNew);
    prompts.verifyAllShown();
    EXPECT_FALSE(std::filesystem::exists(journalPath(tablePath)));
    EXPECT_EQ(stored(), extensions(10000, 2));
    EXPECT_EQ(state.callTable.mode(), CallTable::Mode::Reading);
    EXPECT_EQ(view.count, 2);
}

}  // namespace
}  // namespace velmora
