#include "commands/call_database.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#include "dbase/table.h"
#include "import/companion_file.h"
#include "platform/error.h"
#include "platform/file_time.h"
#include "support/recording_view.h"
#include "support/sanitizers.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// Offsets 0-7 date, 9-13 time, 15-19 extension, 21-31 dialled number.
constexpr const char* kTemplate =
    "0\n8\n1\n1\n/DD/MM/YY\n"
    "9\n5\n2\n0\n:HH:NN\n"
    "15\n5\n4\n0\n"
    "21\n11\n5\n0\n";

class CallDatabaseTest : public ::testing::Test {
protected:
    CallDatabaseTest() {
        state.installFolder = InstallFolder(dir.path());
        state.installFolder.createAll();
        templatePath = dir.write("ATC/a.atc", kTemplate);
        tablePath = dir.file("Bases/calls.dbf");
    }

    std::string log(std::string_view bytes) { return dir.write("Logs/a.log", bytes); }

    // Scripts the file choices of "Создать..." and, when the table exists, the answer to
    // the overwrite question that follows the table choice.
    void chooseFiles(const std::string& logPath, Answer overwrite = Answer::Yes) {
        scriptCreate(prompts, logPath, overwrite);
    }
    void scriptCreate(test::ScriptedPrompts& p, const std::string& logPath,
                      Answer overwrite = Answer::Yes) {
        p.expectSaveFile(tablePath);
        if (std::filesystem::exists(tablePath))
            p.expectMessage("Перезаписать таблицу " + tablePath + "?", "Существующая таблица",
                            overwrite);
        p.expectOpenFile(templatePath).expectOpenFile(logPath);
    }

    // Every row's (date, time, extension, line) texts as the table stores them.
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        const Table& table = state.callTable.table();
        for (std::size_t r = 0; r < table.rowCount(); ++r) {
            std::string row;
            for (int f : {0, 1, 3, 4}) row += std::string(table.view(table.recordAt(r), f)) + "|";
            out.push_back(row);
        }
        return out;
    }

    test::TempDir dir;
    test::ScriptedPrompts prompts;
    test::RecordingView view;
    AppState state;
    std::string templatePath;
    std::string tablePath;
};

const std::string kLog =
    "15/03/03 10:05 101   89161234567\r\n"
    "Date     Time  Ext   Number     \r\n"
    "16/03/03 11:30 102   84951112233\n\r";

TEST_F(CallDatabaseTest, CreateThenOpenGivesTheSameRowsAndTemplate) {
    const std::string logPath = log(kLog + "17/03/03 12:00 103   8");
    chooseFiles(logPath);

    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Complete);

    EXPECT_EQ(view.count, 2);
    EXPECT_TRUE(view.databaseOpen);
    EXPECT_EQ(view.scrollRangeOpen, true);
    EXPECT_EQ(state.callTable.mode(), CallTable::Mode::Reading);
    const std::vector<std::string> created = rows();
    EXPECT_EQ(created, (std::vector<std::string>{"20030315|10:05:00|101|89161234567|",
                                                 "20030316|11:30:00|102|84951112233|"}));
    ASSERT_TRUE(state.currentTemplate);
    EXPECT_EQ(state.currentTemplate->items.size(), 4u);

    // The companion file: template block, log path, creation time, next record offset.
    const CompanionFile prm = readCompanion(dir.read("Bases/calls.prm"));
    EXPECT_EQ(prm.templateBlock, makeTemplateBlock(kTemplate));
    EXPECT_EQ(prm.logPath, logPath);
    EXPECT_EQ(prm.creationTime, fileCreationTime(logPath));
    EXPECT_EQ(prm.nextOffset, static_cast<std::int64_t>(kLog.size()));

    closeDatabase(state, view);
    EXPECT_FALSE(view.databaseOpen);
    EXPECT_EQ(view.count, 0);
    EXPECT_FALSE(state.currentTemplate);
    EXPECT_FALSE(state.callTable.isOpen());

    prompts.expectOpenFile(tablePath);
    EXPECT_TRUE(openDatabase(state, prompts, view));
    EXPECT_EQ(rows(), created);
    EXPECT_EQ(view.count, 2);
    EXPECT_TRUE(view.databaseOpen);
    EXPECT_EQ(state.currentTemplate->items.size(), 4u);
    EXPECT_EQ(state.logFileAlias, dir.file("Bases"));
}

TEST_F(CallDatabaseTest, AnsweringNoKeepsTheRowsAndAddsTheNewOnes) {
    chooseFiles(log(kLog));
    createDatabase(state, prompts, view);
    closeDatabase(state, view);

    chooseFiles(log(kLog), Answer::No);
    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Complete);
    EXPECT_EQ(view.count, 4);
    closeDatabase(state, view);

    chooseFiles(log(kLog), Answer::Yes);
    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Complete);
    EXPECT_EQ(view.count, 2);
}

TEST_F(CallDatabaseTest, EarlyEndsLeaveTheTableOpenForWritingWithoutCompanion) {
    struct Case {
        const char* name;
        std::string logBytes;
        const char* message;
        const char* caption;
        long long rows;
    };
    const Case cases[] = {
        {"LF-only log", "15/03/03 10:05 101   1\n15/03/03 10:05 101   2\n",
         "Не правильный формат лог-файла!", "Ошибка4", 0},
        {"format error after good rows", kLog + "15/03/03 10:05 101   1\rX",
         "Не правильный формат лог-файла!", "Ошибка4", 2},
        {"4-byte log", "1\r\n2", "Выбранный файл пуст!", "Сообщение", 0},
    };
    // A complete database first: its companion must not outlive the table replacing it.
    chooseFiles(log(kLog));
    ASSERT_EQ(createDatabase(state, prompts, view), CreateOutcome::Complete);
    ASSERT_TRUE(std::filesystem::exists(dir.file("Bases/calls.prm")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingView v;
        chooseFiles(log(c.logBytes));
        prompts.expectMessage(c.message, c.caption);

        EXPECT_EQ(createDatabase(state, prompts, v), CreateOutcome::Stopped);
        EXPECT_FALSE(v.databaseOpen);
        EXPECT_EQ(state.callTable.mode(), CallTable::Mode::Writing);
        EXPECT_EQ(state.callTable.rowCount(), c.rows);
        EXPECT_GT(v.shown, 0);
        EXPECT_FALSE(std::filesystem::exists(dir.file("Bases/calls.prm")));
        prompts.verifyAllShown();
    }
}

TEST_F(CallDatabaseTest, FiveByteLogIsReadAndUnfinishedRecordWaits) {
    chooseFiles(log("ab\r\nc"));  // 5 bytes: one record, the second has no line end yet
    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Complete);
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
    prompts.expectOpenFile(std::nullopt);
    openDatabase(state, prompts, view);

    ASSERT_EQ(prompts.saveChoices.size(), 1u);
    const FileChoice& table = prompts.saveChoices[0];
    EXPECT_EQ(table.title, "Введите имя создаваемой базы телефонных звонков");
    EXPECT_EQ(table.initialDir, dir.file("Bases"));
    EXPECT_EQ(table.filter, "DBF файл (.dbf) (*.dbf);;Все файлы (*)");
    EXPECT_EQ(table.defaultExt, "dbf");
    EXPECT_FALSE(table.overwritePrompt);  // the command asks its own question

    ASSERT_EQ(prompts.openChoices.size(), 3u);
    EXPECT_EQ(prompts.openChoices[0].title, "Выбирите шаблон базы данных");
    EXPECT_EQ(prompts.openChoices[0].initialDir, dir.file("ATC"));
    EXPECT_EQ(prompts.openChoices[0].filter, "ATC файл (.atc) (*.atc)");
    EXPECT_EQ(prompts.openChoices[1].title, "Выбирите лог файл для загрузки в базу");
    EXPECT_EQ(prompts.openChoices[1].initialDir, dir.file("Logs"));
    EXPECT_EQ(prompts.openChoices[1].filter, "Все файлы (*);;TXT файл (.txt) (*.txt)");
    EXPECT_EQ(prompts.openChoices[2].title, "Введите имя базы данных");
    EXPECT_EQ(prompts.openChoices[2].initialDir, dir.file("Bases"));
}

TEST_F(CallDatabaseTest, ConversionErrorEndsTheImportKeepingEarlierRows) {
    // a variable parameter's length "x" is needed only where its marker "#" is found
    templatePath =
        dir.write("ATC/bad.atc", "0\n8\n1\n1\n/DD/MM/YY\n9\n5\n6\n0\n1\n1\n5\n0\n#\nx\n");
    chooseFiles(
        log("15/03/03 1\r\n"
            "Date line\r\n"
            "16/03/03 #2\r\n"
            "17/03/03 3\r\n"));
    EXPECT_THROW(createDatabase(state, prompts, view), ConversionError);
    EXPECT_EQ(state.callTable.mode(), CallTable::Mode::Writing);
    EXPECT_EQ(state.callTable.rowCount(), 1);
    EXPECT_FALSE(view.databaseOpen);
    EXPECT_GT(view.shown, 0);
}

TEST_F(CallDatabaseTest, CancelledChoicesAndMissingFiles) {
    prompts.expectSaveFile(std::nullopt);
    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Stopped);
    EXPECT_FALSE(state.callTable.isOpen());

    prompts.expectSaveFile(tablePath).expectOpenFile(std::nullopt);
    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Stopped);
    EXPECT_EQ(state.callTable.mode(), CallTable::Mode::Writing);

    prompts.expectSaveFile(tablePath)
        .expectMessage("Перезаписать таблицу " + tablePath + "?", "Существующая таблица",
                       Answer::Yes)
        .expectOpenFile(dir.file("ATC/missing.atc"))
        .expectMessage("Невозможно открыть файл!", "Ошибка");
    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Stopped);

    prompts.expectSaveFile(tablePath)
        .expectMessage("Перезаписать таблицу " + tablePath + "?", "Существующая таблица",
                       Answer::Yes)
        .expectOpenFile(templatePath)
        .expectOpenFile(dir.file("Logs/missing.log"))
        .expectMessage("Невозможно открыть файл!", "Ошибка");
    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Stopped);
    EXPECT_FALSE(view.databaseOpen);
}

// Lets the process map only `extra` more bytes while it lives, so that reading a big file
// runs out of memory.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(long long extra) {
        long long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        ::getrlimit(RLIMIT_AS, &m_old);
        rlimit lower = m_old;
        lower.rlim_cur = static_cast<rlim_t>(pages * ::sysconf(_SC_PAGESIZE) + extra);
        m_set = pages > 0 && ::setrlimit(RLIMIT_AS, &lower) == 0;
    }
    ~AddressSpaceLimit() { ::setrlimit(RLIMIT_AS, &m_old); }
    bool set() const { return m_set; }

private:
    rlimit m_old{};
    bool m_set = false;
};

TEST_F(CallDatabaseTest, FilesTooBigForMemoryAreReported) {
    if (test::kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer's shadow memory takes terabytes of address space, so "
                        "the address space cannot be limited to show running out of memory";
    const std::string bigTemplate = dir.write("ATC/big.atc", "");
    const std::string bigPrm = dir.write("Bases/big.prm", "");
    std::filesystem::resize_file(bigTemplate, 64 << 20);  // sparse: no disk is used
    std::filesystem::resize_file(bigPrm, 64 << 20);
    templatePath = bigTemplate;

    const AddressSpaceLimit limit(16 << 20);
    if (!limit.set()) GTEST_SKIP() << "the address space cannot be limited here";
    prompts.expectSaveFile(tablePath)
        .expectOpenFile(bigTemplate)
        .expectMessage("Невозможно выделить память!", "Сообщение");
    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Stopped);
    EXPECT_FALSE(state.currentTemplate);

    prompts.expectOpenFile(dir.file("Bases/big.dbf"))
        .expectMessage("Невозможно выделить память!", "Сообщение");
    EXPECT_FALSE(openDatabase(state, prompts, view));
    EXPECT_FALSE(view.databaseOpen);
    prompts.verifyAllShown();
}

TEST_F(CallDatabaseTest, OpenWithoutCompanionNamesThePrmPath) {
    chooseFiles(log(kLog));
    createDatabase(state, prompts, view);
    closeDatabase(state, view);
    std::filesystem::remove(dir.file("Bases/calls.prm"));

    test::RecordingView v;
    prompts.expectOpenFile(tablePath).expectMessage(
        "Файл " + dir.file("Bases/calls.prm") + " не найден!", "Сообщение");
    EXPECT_FALSE(openDatabase(state, prompts, v));
    EXPECT_FALSE(v.databaseOpen);
    EXPECT_FALSE(state.callTable.isOpen());

    prompts.expectOpenFile(std::nullopt);
    EXPECT_FALSE(openDatabase(state, prompts, v));
}

TEST_F(CallDatabaseTest, StoredCalcColumnIsEmptyAndTextsAreCut) {
    const std::string tpl = "0\n60\n6\n0\n1\n2\n5\n0\n\n \n";  // whole record is the number
    templatePath = dir.write("ATC/b.atc", tpl);
    chooseFiles(log(std::string(60, '7') + "\r\n"));
    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Complete);
    ASSERT_EQ(state.callTable.rowCount(), 1);
    EXPECT_EQ(state.callTable.table().view(1, 5), std::string(40, '7'));
    EXPECT_EQ(state.callTable.table().view(1, 12), "");
    EXPECT_EQ(state.callTable.table().view(1, 0), "");
}

}  // namespace
}  // namespace velmora
