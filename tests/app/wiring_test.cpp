/*
 * Checks three pieces the application is built on. QtSettingsStore takes the installation folder
 * from the Path key of the Settings group, either in a given INI file or in Obrin/Velmora.conf
 * under XDG_CONFIG_HOME. readProgramArguments turns the words of the command line into an action,
 * an optional table and an error text. formatsOf derives the date, time and number formats from a
 * QLocale. Each test builds its input from literals or in a temporary folder and compares the
 * results field by field.
 */
#include <gtest/gtest.h>

#include <QSettings>

#include "app/locale_formats.h"
#include "app/program_arguments.h"
#include "app/qt_settings_store.h"
#include "platform/codepage.h"
#include "support/external_tool.h"
#include "support/source_paths.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

TEST(QtSettingsStore, ReadsThePathOfTheSettingsGroup) {
    test::TempDir dir;
    const std::string ini = dir.write("Velmora.conf", "[Settings]\nPath=/srv/calls\n");
    QtSettingsStore store(QString::fromStdString(ini));
    EXPECT_TRUE(store.hasSettingsKey());
    EXPECT_EQ(store.installPath(), "/srv/calls");

    // A Settings group without Path still counts as having the key; only the path reads as empty.
    QtSettingsStore noValue(QString::fromStdString(dir.write("b.conf", "[Settings]\nOther=1\n")));
    EXPECT_TRUE(noValue.hasSettingsKey());
    EXPECT_EQ(noValue.installPath(), "");

    // Neither a Path under another group nor a file that does not exist gives the key.
    QtSettingsStore noKey(QString::fromStdString(dir.write("c.conf", "[Other]\nPath=/x\n")));
    EXPECT_FALSE(noKey.hasSettingsKey());
    QtSettingsStore missing(QString::fromStdString(dir.file("none.conf")));
    EXPECT_FALSE(missing.hasSettingsKey());
}

TEST(QtSettingsStore, StandardFileUnderTheConfigFolder) {
    test::TempDir dir;
    dir.write("Obrin/Velmora.conf", "[Settings]\nPath=/home/calls\n");
    ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    // The default-constructed store is expected to find Obrin/Velmora.conf under the
    // XDG_CONFIG_HOME set just above.
    QtSettingsStore store;
    EXPECT_TRUE(store.hasSettingsKey());
    EXPECT_EQ(store.installPath(), "/home/calls");
}

// QSettings' own reading would make a list of "a,b" (read as a text: empty) and cut "a;b" at
// the semicolon; the installation folder is read whole however the file was written.
TEST(QtSettingsStore, FolderWithCommaOrSemicolonIsReadWhole) {
    // The names cover a comma, a semicolon, spaces around both, a double quote and a backslash;
    // each name runs in a fresh temporary folder.
    for (const std::string name : {"calls,2024", "calls;2024", "a, b; c", "\"q\" \\d, e;"}) {
        SCOPED_TRACE(name);
        test::TempDir dir;
        const std::string folder = dir.path() + "/" + name;
        const auto read = [](const std::string& ini) {
            return QtSettingsStore(QString::fromStdString(ini)).installPath();
        };

        // The demo script runs as a shell command with every path quoted and writes
        // config/Obrin/Velmora.conf here; a non-zero status stops this name before anything is
        // read.
        const std::string script = std::string(VELMORA_SOURCE_DIR) + "/scripts/install-demo.sh";
        const test::ToolResult installed =
            test::runTool("XDG_CONFIG_HOME=" + test::shellQuoted(dir.file("config")) +
                          " BUILD_DIR=/nonexistent bash " + test::shellQuoted(script) + " " +
                          test::shellQuoted(folder) + " >/dev/null");
        ASSERT_EQ(installed.status, 0);
        EXPECT_EQ(read(dir.file("config/Obrin/Velmora.conf")), folder) << "the demo script's file";

        const std::string byQt = dir.file("qt.conf");
        // Qt writes the value with its own quoting, so this checks the store against what
        // QSettings itself produces.
        QSettings(QString::fromStdString(byQt), QSettings::IniFormat)
            .setValue("Settings/Path", QString::fromStdString(folder));
        EXPECT_EQ(read(byQt), folder) << "written by QSettings";

        // The raw, unquoted Path= line is written only for names with neither a double quote nor a
        // backslash.
        if (name.find_first_of("\"\\") == std::string::npos) {
            EXPECT_EQ(read(dir.write("hand.conf", "[Settings]\nPath=" + folder + "\n")), folder)
                << "written by hand, without quotes";
        }
    }
}

TEST(ProgramArguments, OneTableAndTheTwoOptions) {
    using Action = ProgramArguments::Action;
    struct Case {
        std::vector<std::string> words;
        Action action;
        std::optional<std::string> table;
    };
    // The cases fix these rules: one table word at most, with "--" letting a word that starts with
    // a dash through and a lone "-" counting as a table. "--table" and "-x" are usage errors, as
    // are an empty word and an option given twice, even in its other spelling. A second table is
    // also an error, but the first one is kept.
    const Case cases[] = {
        {{"velmora"}, Action::Run, std::nullopt},
        {{"velmora", "Bases/demo.dbf"}, Action::Run, "Bases/demo.dbf"},
        {{"velmora", "--", "-odd.dbf"}, Action::Run, "-odd.dbf"},
        {{"velmora", "-"}, Action::Run, "-"},
        {{"velmora", "--help"}, Action::Help, std::nullopt},
        {{"velmora", "-h"}, Action::Help, std::nullopt},
        {{"velmora", "--version"}, Action::Version, std::nullopt},
        {{"velmora", "--table", "a.dbf"}, Action::UsageError, std::nullopt},
        {{"velmora", "-x"}, Action::UsageError, std::nullopt},
        {{"velmora", "a.dbf", "b.dbf"}, Action::UsageError, "a.dbf"},
        {{"velmora", "--help", "-h"}, Action::UsageError, std::nullopt},
        {{"velmora", "--version", "--version"}, Action::UsageError, std::nullopt},
        {{"velmora", ""}, Action::UsageError, std::nullopt},
    };
    for (const Case& c : cases) {
        std::string line;
        // The trace text is the words joined by spaces, as in "velmora -h ".
        for (const std::string& w : c.words) line += w + " ";
        SCOPED_TRACE(line);
        const ProgramArguments args = readProgramArguments(c.words);
        EXPECT_EQ(args.action, c.action);
        EXPECT_EQ(args.table, c.table);
        // An error text is expected exactly when the action is UsageError.
        EXPECT_EQ(args.error.empty(), c.action != Action::UsageError);
    }
}

TEST(LocaleFormats, RussianCAndEnglish) {
    const SystemFormats ru = formatsOf(QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(ru.shortDateFormat, "dd.MM.yyyy");
    EXPECT_EQ(ru.dateSeparator, '.');
    EXPECT_EQ(ru.longTimeFormat, "H:mm:ss");
    EXPECT_EQ(ru.timeSeparator, ':');
    EXPECT_EQ(ru.decimalSeparator, ',');

    // The C locale is expected to give the same day-first date and decimal comma as the Russian
    // one.
    const SystemFormats c = formatsOf(QLocale::c());
    EXPECT_EQ(c.shortDateFormat, "dd.MM.yyyy");
    EXPECT_EQ(c.decimalSeparator, ',');

    const SystemFormats us = formatsOf(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.shortDateFormat, "M/d/yyyy");
    EXPECT_EQ(us.dateSeparator, '/');
    EXPECT_EQ(us.decimalSeparator, '.');
    EXPECT_EQ(us.timeAmString, "AM");

    const SystemFormats de = formatsOf(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(de.dateSeparator, '.');
    EXPECT_EQ(de.decimalSeparator, ',');
}

}  // namespace
}  // namespace velmora
