/*
 * Tests the start-up sequence and the exit command. runStartup reads the installation path from
 * the settings and makes that folder current. It then reads the prefix list, opens the phone code
 * and zone tables, and builds the phone code cache. Finally it resets the cost, the filter
 * columns, the log alias and the call count label, and copies the time separator from the given
 * formats. Each non-Complete outcome stops at a fixed step, and the tests check which parts of the
 * state were filled before it. shutdown must cope with a state that never loaded and must be safe
 * to run twice.
 */
#include "commands/startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dbase/table.h"
#include "substitution/substitution_table.h"
#include "support/current_folder.h"
#include "support/fake_settings.h"
#include "support/reference_install.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

class StartupTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::CurrentFolderGuard cwd;  // start-up makes the installation folder current
    test::ScriptedPrompts prompts;
    AppState state;
    // The time separator is set to '.' so the test can see it copied into the state.
    SystemFormats formats = [] {
        SystemFormats f;
        f.timeSeparator = '.';
        return f;
    }();
};

const char* const kDamaged =
    "Таблица телефонных кодов повреждена. Необходимо обновление этой таблицы путем "
    "импортирования данных из текстового файла. ";

TEST_F(StartupTest, CompleteInstallation) {
    test::installReference(dir, "8;10;", "495;Moscow;1\r\n4955;Zelenograd;5\r\n", {{"1", "2,5"}});
    // Leftovers from an earlier session, which start-up must clear: the test expects the filter
    // column to be emptied and the cost to be reset to 0.
    state.filter.Col_Filter[3] = "left over";
    state.reference.setLocalCallCost(4);

    EXPECT_EQ(runStartup(state, test::FakeSettings(dir.path()), formats, prompts),
              StartupOutcome::Complete);

    EXPECT_TRUE(state.installed);
    EXPECT_EQ(state.installFolder.path(Subfolder::Atc), dir.path() + "/ATC");
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir.path()));
    EXPECT_EQ(state.reference.prefixes(), (std::vector<CCodes>{{"8"}, {"10"}}));
    EXPECT_TRUE(state.reference.codes().isOpen());
    EXPECT_TRUE(state.reference.zones().isOpen());
    EXPECT_EQ(
        state.reference.phoneCodes(),
        (std::vector<TnCodes>{{"495", "Moscow", "1", "2,5"}, {"4955", "Zelenograd", "5", ""}}));
    EXPECT_EQ(state.reference.localCallCost(), 0);
    // The alias ends up as an empty string. It is distinct from the unset alias that the start-up
    // failure tests expect.
    EXPECT_EQ(state.logFileAlias, "");
    EXPECT_EQ(state.filter.Col_Filter[3], "");
    EXPECT_EQ(state.timeSeparator, '.');
    EXPECT_EQ(state.callCountLabel, "0 Звонков");
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(StartupTest, MissingSettingsKeyStopsBeforeEverything) {
    prompts.expectMessage("Программа установлена некорректно! Пожалуйста переустановите программу",
                          "Сообщение");

    // Settings with no installation key stop before any folder, path or table is touched.
    EXPECT_EQ(runStartup(state, test::FakeSettings(), formats, prompts),
              StartupOutcome::NotInstalled);

    EXPECT_FALSE(state.installed);
    EXPECT_EQ(state.installFolder.root(), "");
    EXPECT_FALSE(state.reference.paths().known());
    EXPECT_TRUE(state.reference.prefixes().empty());
    EXPECT_FALSE(state.reference.codes().isOpen());
    EXPECT_FALSE(state.logFileAlias);
    // the exit command copes with what was never loaded
    shutdown(state);
    EXPECT_TRUE(state.reference.prefixes().empty());
}

TEST_F(StartupTest, MissingPrefixFileNamesItsFullPath) {
    test::installReference(dir, "", "495;Moscow;1\n", {{"1", "2"}});
    const std::string path = dir.path() + "/Tel_Codes/Country_Codes.txt";
    std::filesystem::remove(path);
    prompts.expectMessage("Файл " + path + " не найден!", "Сообщение");

    EXPECT_EQ(runStartup(state, test::FakeSettings(dir.path()), formats, prompts),
              StartupOutcome::PrefixFileMissing);

    // steps up to the prefix file are done, nothing after it
    EXPECT_TRUE(state.installed);
    // The call count label is set before the prefix file is read, so it is already there when that
    // step stops the sequence.
    EXPECT_EQ(state.callCountLabel, "0 Звонков");
    EXPECT_TRUE(state.reference.paths().known());
    EXPECT_TRUE(state.reference.prefixes().empty());
    EXPECT_FALSE(state.reference.codes().isOpen());
    EXPECT_FALSE(state.reference.zones().isOpen());
    EXPECT_TRUE(state.reference.phoneCodes().empty());
    EXPECT_FALSE(state.logFileAlias);
}

TEST_F(StartupTest, EmptyPathValueStillReadsUnderTheGivenRoot) {
    // An empty path still counts as a present key: the folder is joined as an empty root, which
    // yields a path starting at "/Tel_Codes".
    prompts.expectMessage("Файл /Tel_Codes/Country_Codes.txt не найден!", "Сообщение");
    EXPECT_EQ(runStartup(state, test::FakeSettings(""), formats, prompts),
              StartupOutcome::PrefixFileMissing);
}

// A damaged reference table is shown and recovered from; the sequence goes on to the cache,
// the costs and the alias.
TEST_F(StartupTest, ReferenceTablesThatCannotBeOpenedAreShownAndStartupCompletes) {
    struct Case {
        const char* what;
        const char* damage;  // the file made unreadable
        std::string message;
        std::vector<TnCodes> cache;
    };
    const std::vector<Case> cases = {
        {"phone code table damaged", "Tel_Codes/Codes.dbf", kDamaged, {}},
        {"zone table damaged",
         "Tel_Codes/Indexes.dbf",
         "Таблица зон не открыта: Файл " + dir.file("Tel_Codes/Indexes.dbf") +
             " не является таблицей dBASE. Таблица телефонных кодов сохранена, но коэффициенты "
             "зон будут пустыми, пока таблица зон не будет задана командой \"Таблица зон и "
             "коофициентов...\".",
         {{"495", "Moscow", "1", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh state per case, so the first case's partly loaded data cannot leak into the
        // second.
        AppState fresh;
        test::installReference(dir, "8;", "495;Moscow;1\n", {{"1", "2"}});
        // Overwrites one reference file with bytes that are not a dBASE table. The other files
        // stay valid.
        dir.write(c.damage, "not a table");
        prompts.expectMessage(c.message, "Сообщение");

        EXPECT_EQ(runStartup(fresh, test::FakeSettings(dir.path()), formats, prompts),
                  StartupOutcome::Complete);

        prompts.verifyAllShown();
        // The phone code table is open even in the case where it was damaged. Its cache is then
        // empty.
        EXPECT_TRUE(fresh.reference.codes().isOpen());
        EXPECT_EQ(fresh.reference.phoneCodes(), c.cache);
        EXPECT_EQ(fresh.reference.prefixes(), (std::vector<CCodes>{{"8"}}));
        EXPECT_EQ(fresh.logFileAlias, "");
        // Clears any Codes.dbf.bad left behind, so the next iteration starts from the same set of
        // files.
        std::filesystem::remove(dir.file("Tel_Codes/Codes.dbf.bad"));
    }
}

TEST_F(StartupTest, ExitClosesTheReferenceTablesAndForgetsTheBindings) {
    test::installReference(dir, "8;", "495;Moscow;1\n", {{"1", "2"}});
    const std::string slotTable = dir.file("names.dbf");
    // A one-pair substitution table, bound to slot 0 after start-up so exit has a binding to
    // forget.
    writePairs(slotTable, {{"101", "Accounts"}}, PairWrite::Replace, test::fixedToday);
    runStartup(state, test::FakeSettings(dir.path()), formats, prompts);
    state.bindings.bind(0, slotTable);

    shutdown(state);
    shutdown(state);  // the window's closing after "Выход" runs it again

    EXPECT_FALSE(state.bindings.anyBound());
    EXPECT_FALSE(state.reference.codes().isOpen());
    EXPECT_FALSE(state.reference.zones().isOpen());
    EXPECT_TRUE(state.reference.prefixes().empty());
    EXPECT_TRUE(state.reference.phoneCodes().empty());
}

// The GUI's start-up and the CLI both begin here: conversions, the application's time
// separator and the call table's dates all follow the formats given.
TEST(SystemFormats, AppliedToTheStateAndTheCallTable) {
    test::TempDir dir;
    SystemFormats us;
    us.shortDateFormat = "M/d/yyyy";
    us.dateSeparator = '/';
    us.timeSeparator = '.';
    us.decimalSeparator = '.';
    AppState state;
    applySystemFormats(state, us);
    EXPECT_EQ(state.formats.shortDateFormat, "M/d/yyyy");
    EXPECT_EQ(state.formats.decimalSeparator, '.');
    EXPECT_EQ(state.timeSeparator, '.');

    // The table is created while the US formats are in force, so its date column follows M/d/yyyy.
    state.callTable.create(dir.file("calls.dbf"));
    CallRow row;
    row.date = Date{2003, 3, 15};
    state.callTable.append(row);
    // The table is switched back to reading before its display text is read: 2003-03-15 then shows
    // as 3/15/2003.
    state.callTable.backToReading();
    EXPECT_EQ(state.callTable.displayText(0, state.callTable.column("Date")), "3/15/2003");
}

TEST(LogFileAlias, PointsAtTheFolderOfTheChosenFile) {
    AppState state;
    // The alias is the parent folder of the chosen file, and an empty file name clears it again.
    registerLogFileAlias(state, "/srv/calls/Bases/march.dbf");
    EXPECT_EQ(state.logFileAlias, "/srv/calls/Bases");
    registerLogFileAlias(state, "");
    EXPECT_EQ(state.logFileAlias, "");
}

}  // namespace
}  // namespace velmora
