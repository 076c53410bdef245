// "Создать..." never loses a call, never writes the files it reads from and never leaves a
// table that claims more than it holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "commands/call_database.h"
#include "commands/call_database_fixture.h"
#include "commands/command_runner.h"
#include "dbase/mdx_index.h"
#include "dbase/table.h"
#include "import/companion_file.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/file_time.h"
#include "support/file_size_limit.h"

namespace velmora {
namespace {

using test::CallDatabaseTest;
using test::callLog;

const auto kRecordBytes = static_cast<std::int64_t>(callLog(1).size());

// The bytes of every file in a folder, by name, to show that nothing changed.
std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string bytes;
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        files[entry.path().filename().string()] = bytes;
    }
    return files;
}

// The (key, record) entries of the call table's index "Ind" as the file holds them.
std::vector<std::pair<std::string, std::uint32_t>> indEntries(const std::string& mdxPath) {
    MdxIndex index;
    index.open(mdxPath, false);
    return index.walk(static_cast<std::size_t>(index.tagIndex("Ind")));
}

char indexFlag(const std::string& dbfPath) {
    std::ifstream in(dbfPath, std::ios::binary);
    in.seekg(28);
    return static_cast<char>(in.get());
}

class CreateSafetyTest : public CallDatabaseTest {
protected:
    // A complete call database of `calls` calls from Logs/first.log, closed again.
    void makeDatabase(int calls) {
        const std::string first = dir.write("Logs/first.log", callLog(calls, 50000));
        chooseFiles(first);
        ASSERT_EQ(createDatabase(state, prompts, view), CreateOutcome::Complete);
        closeDatabase(state, view);
    }
};

// A damaged index whose "Ind" is unique refused every call of an extension seen before,
// while the command reported them all as imported.
TEST_F(CreateSafetyTest, AnIndexThatIsNotTheCallTablesOwnIsRebuiltBeforeAnyRowIsAdded) {
    {
        Table t({}, [] { return Date{2003, 3, 1}; });
        t.create(tablePath, CallTable::fields(), {{"Ind", "In_Num", true}});
        t.append();
        t.setText(t.field("In_Num"), "10000");
        ASSERT_TRUE(t.post());
        t.close();
    }
    const std::string logPath = log(callLog(3) + callLog(3));  // extensions 10000-10002 twice
    chooseFiles(logPath, Answer::No);
    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Complete);
    EXPECT_EQ(view.count, 7);
    EXPECT_EQ(readCompanion(dir.read("Bases/calls.prm")).nextOffset, 6 * kRecordBytes);
    state.callTable.close();

    const auto entries = indEntries(dir.file("Bases/calls.mdx"));
    EXPECT_EQ(entries.size(), 7u);
    MdxIndex index;
    index.open(dir.file("Bases/calls.mdx"), false);
    ASSERT_EQ(index.tags().size(), 1u);
    EXPECT_FALSE(index.tags()[0].unique);
    EXPECT_EQ(indexFlag(tablePath), 1);
}

// Whatever stops "Создать..." before it has read its inputs leaves an existing table, its
// index and its companion file exactly as they were, whichever answer was given.
TEST_F(CreateSafetyTest, InputsAreCheckedBeforeAnExistingTableIsTouched) {
    makeDatabase(3);
    const auto before = snapshot(dir.file("Bases"));
    ::mkfifo(dir.file("Logs/pipe").c_str(), 0644);
    const int pipeWriter = ::open(dir.file("Logs/pipe").c_str(), O_RDWR | O_NONBLOCK);
    const std::string badTemplate = dir.write("ATC/bad.atc", "0\nx\n");
    struct Case {
        const char* name;
        std::optional<std::string> templatePath;
        std::optional<std::string> logPath;
        const char* message;
        const char* caption;
    };
    const Case cases[] = {
        {"template cancelled", std::nullopt, {}, nullptr, nullptr},
        {"template missing", dir.file("ATC/typo.atc"), {}, "Невозможно открыть файл!", "Ошибка"},
        {"template a folder", dir.file("ATC"), {}, "Невозможно открыть файл!", "Ошибка"},
        {"log cancelled", templatePath, std::nullopt, nullptr, nullptr},
        {"log missing", templatePath, dir.file("Logs/typo.log"), "Невозможно открыть файл!",
         "Ошибка"},
        {"log a folder", templatePath, dir.file("Logs"), "Невозможно открыть файл!", "Ошибка"},
        {"log a pipe", templatePath, dir.file("Logs/pipe"), "Невозможно открыть файл!", "Ошибка"},
        {"log empty", templatePath, dir.write("Logs/empty.log", "1\r\n2"), "Выбранный файл пуст!",
         "Сообщение"},
        {"log without a call", templatePath, dir.write("Logs/lf.log", "abc\ndef\n"),
         "Не правильный формат лог-файла!", "Ошибка4"},
    };
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (answer == Answer::Yes ? ", Yes" : ", No"));
            test::RecordingView v;
            prompts.expectSaveFile(tablePath)
                .expectMessage("Перезаписать таблицу " + tablePath + "?", "Существующая таблица",
                               answer)
                .expectOpenFile(c.templatePath);
            if (c.templatePath == templatePath) prompts.expectOpenFile(c.logPath);
            if (c.message) prompts.expectMessage(c.message, c.caption);

            EXPECT_EQ(createDatabase(state, prompts, v), CreateOutcome::Stopped);
            prompts.verifyAllShown();
            EXPECT_FALSE(state.callTable.isOpen());
            EXPECT_FALSE(v.databaseOpen);
            EXPECT_FALSE(state.currentTemplate);
            EXPECT_EQ(snapshot(dir.file("Bases")), before);
        }
    }
    // A template that cannot be read is a conversion error, before anything is written.
    prompts.expectSaveFile(tablePath)
        .expectMessage("Перезаписать таблицу " + tablePath + "?", "Существующая таблица",
                       Answer::Yes)
        .expectOpenFile(badTemplate);
    EXPECT_THROW(createDatabase(state, prompts, view), ConversionError);
    EXPECT_EQ(snapshot(dir.file("Bases")), before);
    ::close(pipeWriter);
}

// The table's files (.dbf, .mdx, .prm) are never the log or the template, by any name.
TEST_F(CreateSafetyTest, TheLogAndTheTemplateAreNeverWritten) {
    const std::string logPath = log(callLog(3));
    const std::string logBytes = dir.read("Logs/a.log");
    const std::string templateBytes = dir.read("ATC/a.atc");
    std::filesystem::create_hard_link(logPath, dir.file("Bases/linked.dbf"));
    std::filesystem::create_symlink(templatePath, dir.file("Bases/pointer.prm"));
    struct Case {
        const char* name;
        std::string table;
        std::string log;
        std::string tpl;
        std::string sameFile;  // the table's file that is an input, "" for a refused name
    };
    const std::string atc = dir.file("ATC/");
    const Case cases[] = {
        {"table is the log", logPath, logPath, templatePath, logPath},
        {"table is the template", templatePath, logPath, templatePath, templatePath},
        {"hard link to the log", dir.file("Bases/linked.dbf"), logPath, templatePath,
         dir.file("Bases/linked.dbf")},
        {"companion file is the log", dir.file("Logs/a.dbf"), dir.write("Logs/a.prm", logBytes),
         templatePath, dir.file("Logs/a.prm")},
        {"companion file a link to the template", dir.file("Bases/pointer.dbf"), logPath,
         templatePath, dir.file("Bases/pointer.prm")},
        {"index is the template", dir.file("ATC/t.dbf"), logPath,
         dir.write("ATC/t.mdx", templateBytes), dir.file("ATC/t.mdx")},
        {"upper-case index is the log", dir.file("Logs/B.DBF"), dir.write("Logs/B.MDX", logBytes),
         templatePath, dir.file("Logs/B.MDX")},
        {"table named .prm", dir.file("Bases/calls.prm"), logPath, templatePath, ""},
        {"table named .MDX", dir.file("Bases/calls.MDX"), logPath, templatePath, ""},
        {"table named .jrn", dir.file("Bases/calls.jrn"), logPath, templatePath, ""},
        {"journal is the log", dir.file("Logs/j.dbf"), dir.write("Logs/j.jrn", logBytes),
         templatePath, dir.file("Logs/j.jrn")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bases = snapshot(dir.file("Bases"));
        const auto logs = snapshot(dir.file("Logs"));
        const auto atcs = snapshot(dir.file("ATC"));
        prompts.expectSaveFile(c.table);
        if (c.sameFile.empty()) {
            prompts.expectMessage(
                "Имя таблицы " + c.table + " не может иметь расширение .prm, .mdx или .jrn!",
                "Ошибка");
        } else {
            if (std::filesystem::exists(c.table))
                prompts.expectMessage("Перезаписать таблицу " + c.table + "?",
                                      "Существующая таблица", Answer::Yes);
            prompts.expectOpenFile(c.tpl).expectOpenFile(c.log);
            const char* what = c.sameFile == dir.file("Bases/pointer.prm") ||
                                       c.sameFile == dir.file("ATC/t.mdx") || c.table == c.tpl
                                   ? "шаблон"
                                   : "лог-файл";
            prompts.expectMessage("Файл " + c.sameFile + " — это выбранный " + what +
                                      "; он не может быть перезаписан!",
                                  "Ошибка");
        }
        EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Stopped);
        prompts.verifyAllShown();
        EXPECT_EQ(snapshot(dir.file("Bases")), bases);
        EXPECT_EQ(snapshot(dir.file("Logs")), logs);
        EXPECT_EQ(snapshot(dir.file("ATC")), atcs);
    }
    EXPECT_EQ(dir.read("Logs/a.log"), logBytes);
    EXPECT_EQ(dir.read("ATC/a.atc"), templateBytes);
}

// A file-size limit (as a full disk) ends the import as an error; what reached the disk is
// a table whose companion file resumes at the first call that did not.
TEST_F(CreateSafetyTest, AWriteFailureKeepsTheStoredRowsAndResumesAtTheFirstLost) {
    const std::string logPath = log(callLog(40000));
    chooseFiles(logPath);
    prompts.expectError("Не удалось записать таблицу " + tablePath);
    bool ok = true;
    {
        const test::FileSizeLimit limit(3 << 20);
        ok = runCommand(prompts, [&] { createDatabase(state, prompts, view); });
    }
    EXPECT_FALSE(ok);
    prompts.verifyAllShown();
    ASSERT_EQ(state.callTable.mode(), CallTable::Mode::Reading);
    const std::int64_t stored = state.callTable.rowCount();
    EXPECT_GT(stored, 0);
    EXPECT_LT(stored, 40000);
    EXPECT_EQ(view.count, stored);
    EXPECT_TRUE(view.databaseOpen);
    EXPECT_EQ(prompts.progress.back(), 0);
    const CompanionFile prm = readCompanion(dir.read("Bases/calls.prm"));
    EXPECT_EQ(prm.nextOffset, stored * kRecordBytes);
    EXPECT_EQ(indEntries(dir.file("Bases/calls.mdx")).size(), static_cast<std::size_t>(stored));
    EXPECT_EQ(indexFlag(tablePath), 1);
}

// The creation time stored is that of the file that was read, even when another file takes
// its name during the import.
TEST_F(CreateSafetyTest, TheLogsIdentityIsTheFileThatWasRead) {
    const std::string logPath = log(callLog(40000));
    const File original = File::openForReading(logPath);
    const auto originalTime = fileCreationTime(original);
    ASSERT_TRUE(originalTime);
    class RotatingPrompts : public test::ScriptedPrompts {
    public:
        std::function<void()> onProgress;
        void setProgress(int percent) override {
            ScriptedPrompts::setProgress(percent);
            if (percent == 50 && onProgress) std::exchange(onProgress, nullptr)();
        }
    } rotating;
    scriptCreate(rotating, logPath);
    rotating.onProgress = [&] {
        ::usleep(20000);  // a birth time of its own, even on a coarse clock
        dir.write("Logs/new.log", callLog(2));
        std::filesystem::rename(dir.file("Logs/new.log"), logPath);
    };
    EXPECT_EQ(createDatabase(state, rotating, view), CreateOutcome::Complete);
    EXPECT_EQ(view.count, 40000);
    const CompanionFile prm = readCompanion(dir.read("Bases/calls.prm"));
    EXPECT_EQ(prm.creationTime, *originalTime);
    EXPECT_NE(prm.creationTime, fileCreationTime(logPath));
}

// Temporary files a killed run left beside the table go with the next write to it.
TEST_F(CreateSafetyTest, LeftoverTemporaryFilesGoWithTheNextWrite) {
    makeDatabase(3);
    for (const char* name : {"calls.dbf.tmp", "calls.mdx.tmp", "calls.prm.tmp"})
        dir.write(std::string("Bases/") + name, "half written");
    chooseFiles(log(callLog(2)), Answer::No);
    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Complete);
    EXPECT_EQ(view.count, 5);
    for (const char* name : {"calls.dbf.tmp", "calls.mdx.tmp", "calls.prm.tmp"})
        EXPECT_FALSE(std::filesystem::exists(dir.file(std::string("Bases/") + name))) << name;
}

// A log path the companion file cannot hold in cp1251 is refused before anything is
// written; a Cyrillic one is stored in cp1251 and read back as the file's own name.
TEST_F(CreateSafetyTest, ALogPathOutsideTheCodePageIsRefusedACyrillicOneKept) {
    const std::string foreign = dir.write("Logs/звонки-日本.log", callLog(2));
    chooseFiles(foreign);
    prompts.expectMessage("Путь к лог-файлу " + foreign +
                              " содержит символы вне кодовой страницы 1251 и не может быть "
                              "сохранён в файле " +
                              dir.file("Bases/calls.prm") + "!",
                          "Ошибка");
    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Stopped);
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("Bases")));

    const std::string cyrillic = dir.write("Logs/звонки.log", callLog(2));
    chooseFiles(cyrillic);
    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Complete);
    const std::string prmBytes = dir.read("Bases/calls.prm");
    EXPECT_NE(prmBytes.find(utf8ToCp1251(cyrillic) + "\n"), std::string::npos);
    EXPECT_EQ(readCompanion(prmBytes).logPath, cyrillic);
}

// A record longer than any exchange writes ends the import as a read error; the calls
// before it are kept and the companion file resumes at it.
TEST_F(CreateSafetyTest, AnOverlongRecordEndsTheImportKeepingTheCallsBeforeIt) {
    const std::string logPath = log(callLog(2) + std::string((1 << 20) + 1, '7') + "\r\n");
    chooseFiles(logPath);
    prompts.expectMessage("Не правильный формат лог-файла!", "Ошибка2");
    EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::EndedEarly);
    EXPECT_EQ(view.count, 2);
    EXPECT_EQ(readCompanion(dir.read("Bases/calls.prm")).nextOffset, 2 * kRecordBytes);
}

// An import that ends early leaves a table that opens, with a true window: the rows kept
// in the label, the progress bar back at 0, the companion file at the record that failed.
TEST_F(CreateSafetyTest, AnEarlyEndLeavesAUsableTableAndATrueWindow) {
    const std::string badNumber =
        dir.write("ATC/var.atc", "0\n8\n1\n1\n/DD/MM/YY\n9\n5\n6\n0\n1\n1\n5\n0\n#\nx\n");
    struct Case {
        const char* name;
        std::string tpl;
        std::string log;
        std::int64_t rows;
        std::int64_t nextOffset;
        const char* caption;  // of the format message; none for a conversion error
    };
    const Case cases[] = {
        {"format error", templatePath, callLog(3) + "15/03/03 10:05 101\rX", 3, 3 * kRecordBytes,
         "Ошибка4"},
        {"conversion error", badNumber, "15/03/03 1\r\nDate line\r\n16/03/03 #2\r\n17/03/03 3\r\n",
         1, 23, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir.file("Bases"));
        std::filesystem::create_directory(dir.file("Bases"));
        templatePath = c.tpl;
        test::RecordingView v;
        chooseFiles(log(c.log));
        if (c.caption) {
            prompts.expectMessage("Не правильный формат лог-файла!", c.caption);
            EXPECT_EQ(createDatabase(state, prompts, v), CreateOutcome::EndedEarly);
        } else {
            EXPECT_THROW(createDatabase(state, prompts, v), ConversionError);
        }
        prompts.verifyAllShown();
        EXPECT_EQ(state.callTable.mode(), CallTable::Mode::Reading);
        EXPECT_EQ(state.callTable.rowCount(), c.rows);
        EXPECT_EQ(v.count, c.rows);
        EXPECT_TRUE(v.databaseOpen);
        EXPECT_EQ(prompts.progress.back(), 0);
        EXPECT_TRUE(state.currentTemplate);
        EXPECT_EQ(readCompanion(dir.read("Bases/calls.prm")).nextOffset, c.nextOffset);

        closeDatabase(state, v);
        prompts.expectOpenFile(tablePath);
        EXPECT_TRUE(openDatabase(state, prompts, v));
        EXPECT_EQ(v.count, c.rows);
        closeDatabase(state, v);
    }
}

// A "Создать..." that stops before it writes a row leaves no table behind.
TEST_F(CreateSafetyTest, AStoppedCreateThatWroteNoRowLeavesNoTable) {
    struct Case {
        const char* name;
        std::optional<std::string> templatePath;
        std::string log;
        const char* message;
        const char* caption;
    };
    const Case cases[] = {
        {"template cancelled", std::nullopt, "", nullptr, nullptr},
        {"template missing", dir.file("ATC/none.atc"), "", "Невозможно открыть файл!", "Ошибка"},
        {"log empty", templatePath, "1\r\n2", "Выбранный файл пуст!", "Сообщение"},
        {"first record malformed", templatePath, "abc\ndef\n", "Не правильный формат лог-файла!",
         "Ошибка4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.expectSaveFile(tablePath).expectOpenFile(c.templatePath);
        if (c.templatePath == templatePath) prompts.expectOpenFile(log(c.log));
        if (c.message) prompts.expectMessage(c.message, c.caption);
        EXPECT_EQ(createDatabase(state, prompts, view), CreateOutcome::Stopped);
        prompts.verifyAllShown();
        EXPECT_TRUE(std::filesystem::is_empty(dir.file("Bases")));
        EXPECT_FALSE(view.databaseOpen);
    }
}

}  // namespace
}  // namespace velmora
