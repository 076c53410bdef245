#include "commands/startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/current_folder.h"
#include "support/fake_settings.h"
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
    SystemFormats formats = [] {
        SystemFormats f;
        f.timeSeparator = '.';
        return f;
    }();
};

TEST_F(StartupTest, CompleteInstallation) {
    dir.write("Tel_Codes/Country_Codes.txt", "8;10;");
    state.filter.Col_Filter[3] = "left over";

    EXPECT_EQ(runStartup(state, test::FakeSettings(dir.path()), formats, prompts),
              StartupOutcome::Complete);

    EXPECT_TRUE(state.installed);
    EXPECT_EQ(state.installFolder.path(Subfolder::Atc), dir.path() + "/ATC");
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir.path()));
    ASSERT_TRUE(state.prefixList);
    EXPECT_EQ(*state.prefixList, (std::vector<CCodes>{{"8"}, {"10"}}));
    EXPECT_EQ(state.logFileAlias, "");
    EXPECT_EQ(state.filter.Col_Filter[3], "");
    EXPECT_EQ(state.timeSeparator, '.');
    EXPECT_EQ(state.callCountLabel, "0 Звонков");
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(StartupTest, MissingSettingsKeyStopsBeforeEverything) {
    prompts.expectMessage("Программа установлена некорректно! Пожалуйста переустановите программу",
                          "Сообщение");

    EXPECT_EQ(runStartup(state, test::FakeSettings(), formats, prompts),
              StartupOutcome::NotInstalled);

    EXPECT_FALSE(state.installed);
    EXPECT_EQ(state.installFolder.root(), "");
    EXPECT_FALSE(state.prefixList);
    EXPECT_FALSE(state.logFileAlias);
    // the exit command copes with the lists that were never made
    shutdown(state);
    EXPECT_FALSE(state.prefixList);
}

TEST_F(StartupTest, MissingPrefixFileNamesItsFullPath) {
    const std::string path = dir.path() + "/Tel_Codes/Country_Codes.txt";
    prompts.expectMessage("Файл " + path + " не найден!", "Сообщение");

    EXPECT_EQ(runStartup(state, test::FakeSettings(dir.path()), formats, prompts),
              StartupOutcome::PrefixFileMissing);

    // steps up to the prefix file are done, nothing after it
    EXPECT_TRUE(state.installed);
    EXPECT_EQ(state.callCountLabel, "0 Звонков");
    ASSERT_TRUE(state.prefixList);
    EXPECT_TRUE(state.prefixList->empty());
    EXPECT_FALSE(state.logFileAlias);
}

TEST_F(StartupTest, EmptyPathValueStillReadsUnderTheGivenRoot) {
    prompts.expectMessage("Файл /Tel_Codes/Country_Codes.txt не найден!", "Сообщение");
    EXPECT_EQ(runStartup(state, test::FakeSettings(""), formats, prompts),
              StartupOutcome::PrefixFileMissing);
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

    state.callTable.create(dir.file("calls.dbf"));
    CallRow row;
    row.date = Date{2003, 3, 15};
    state.callTable.append(row);
    state.callTable.backToReading();
    EXPECT_EQ(state.callTable.displayText(0, state.callTable.column("Date")), "3/15/2003");
}

TEST(LogFileAlias, PointsAtTheFolderOfTheChosenFile) {
    AppState state;
    registerLogFileAlias(state, "/srv/calls/Bases/march.dbf");
    EXPECT_EQ(state.logFileAlias, "/srv/calls/Bases");
    registerLogFileAlias(state, "");
    EXPECT_EQ(state.logFileAlias, "");
}

}  // namespace
}  // namespace velmora
