/*
 * Tests the commands that change the reference data: importing the phone code table from a text
 * file, editing the zone table in the substitution editor, and replacing the zones from a text.
 * Every test starts from the fixture's freshly loaded reference data and drives a command through
 * scripted prompts and windows that supply the file choices, answers and editor actions. Each test
 * then checks the same three things together: the command's result, the cached phone codes in
 * state.reference, and the dBASE files on disk. The files are read back with dbfread or compared
 * byte for byte with their state before the command.
 */
#include "commands/reference_data_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dbase/table.h"
#include "platform/codepage.h"
#include "support/dbf_tools.h"
#include "support/reference_install.h"
#include "support/scripted_prompts.h"
#include "support/scripted_windows.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// An installation with the prefixes 8 and 810, two codes and the zones 1 and 2, loaded into
// the state as start-up loads it.
class ReferenceCommandsTest : public ::testing::Test {
protected:
    ReferenceCommandsTest() {
        test::installReference(dir, "8;810;", "495;Moscow;1\n812;Petersburg;2\n",
                               {{"1", "2,5"}, {"2", "3"}});
        // The state must be marked installed with its folder set before loading, because
        // loadReferenceData finds the tables through state.installFolder.
        state.installed = true;
        state.installFolder = InstallFolder(dir.path());
        // Loading reports through its own prompt object, so nothing it shows is checked against
        // the expectations the tests put on prompts.
        test::ScriptedPrompts quiet;
        loadReferenceData(state.reference, state.installFolder, quiet);
    }

    // Returns the raw bytes, so a test can prove that a command which stopped wrote nothing at
    // all.
    std::string zonesFile() const { return dir.read("Tel_Codes/Indexes.dbf"); }
    std::string codesFile() const { return dir.read("Tel_Codes/Codes.dbf"); }

    test::TempDir dir;
    AppState state;
    test::ScriptedPrompts prompts;
    test::ScriptedWindows windows;
};

TEST_F(ReferenceCommandsTest, ImportReplacesThePhoneCodesAndRebuildsTheCache) {
    // The text is stored in CP1251, as the importer reads it. 4212 and the first 495 become rows.
    // The second 495 counts as a duplicate, so the first one wins and zone 1 stays. The line with
    // no ';' is skipped. That gives 2, 1 and 1, and the old 812 row is gone.
    const std::string text =
        dir.write("codes.txt", utf8ToCp1251("4212;Хабаровск;2\r\n495;Москва;1\r\n"
                                            "495;Дубль;3\r\nстрока без разделителей\r\n"));
    prompts.expectOpenFile(text);

    const std::optional<PhoneCodeImport> done = importPhoneCodeTable(state, prompts);

    ASSERT_TRUE(done);
    EXPECT_EQ(done->rows, 2u);
    EXPECT_EQ(done->duplicates, 1u);
    EXPECT_EQ(done->skipped, 1u);
    const FileChoice& choice = prompts.openChoices.at(0);
    EXPECT_EQ(choice.title, "Введите название текстового файла");
    EXPECT_EQ(choice.filter, "TXT файл (.txt)|*.txt|Все файлы|*.*");
    EXPECT_EQ(choice.defaultExt, "txt");
    EXPECT_EQ(choice.fileName, "");
    // The open dialog starts in the installation's Tel_Codes folder.
    EXPECT_EQ(choice.initialDir, dir.path() + "/Tel_Codes");
    // The coefficients are looked up in the zone table as it is.
    EXPECT_EQ(state.reference.phoneCodes(),
              (std::vector<TnCodes>{{"4212", utf8ToCp1251("Хабаровск"), "2", "3"},
                                    {"495", utf8ToCp1251("Москва"), "1", "2,5"}}));
    // Progress must have moved during the import and must end reset to 0.
    EXPECT_FALSE(prompts.progress.empty());
    EXPECT_EQ(prompts.progress.back(), 0);
    // dbfread decodes the names to UTF-8, and the fourth column is empty on disk: coefficients
    // exist only in the cache, which keeps CP1251 text.
    const test::DbfreadTable read = test::readWithDbfread(dir.file("Tel_Codes/Codes.dbf"));
    ASSERT_TRUE(read.ok) << read.output;
    EXPECT_EQ(read.rows, (std::vector<std::vector<std::string>>{{"4212", "Хабаровск", "2", ""},
                                                                {"495", "Москва", "1", ""}}));
}

TEST_F(ReferenceCommandsTest, AnImportThatDoesNotStartChangesNothing) {
    struct Case {
        const char* what;
        std::optional<std::string> chosen;
        std::string message;
    };
    const std::string missing = dir.file("missing.txt");
    // Three ways the command can stop before reading: a cancelled dialog, an empty file name, and
    // a name whose file does not exist. Only the last one shows a message.
    const std::vector<Case> cases = {
        {"cancelled", std::nullopt, ""},
        {"no name", std::string(), ""},
        {"missing file", missing, "Файл " + missing + " не найден!"},
    };
    const std::string before = codesFile();
    const std::vector<TnCodes> cache = state.reference.phoneCodes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.expectOpenFile(c.chosen);
        if (!c.message.empty()) prompts.expectMessage(c.message, "Сообщение");
        EXPECT_FALSE(importPhoneCodeTable(state, prompts));
        // Checked after each case, so a message expected for one case cannot be used up by
        // another.
        prompts.verifyAllShown();
        EXPECT_EQ(codesFile(), before);
        EXPECT_EQ(state.reference.phoneCodes(), cache);
    }
}

TEST_F(ReferenceCommandsTest, TheZonesEditorRewritesTheZoneTableAndTheCache) {
    windows.expectSubstitutionEditor(
        EditorMode::Zones, [&](SubstitutionEditorModel& editor, const EditorSaving& saving) {
            // Rows are numbered from 1, so row 2 is zone 2. add() after selecting row 2 makes row
            // 3, which gets zone 7 at 10.
            EXPECT_EQ(editor.pairs(), (std::vector<KeyValue>{{"1", "2,5"}, {"2", "3"}}));
            EXPECT_STREQ(editor.caption(), "Редактирование таблицы зон");
            editor.setValue(2, "4,75");
            editor.selectRow(2);
            editor.add();
            EXPECT_TRUE(editor.setKey(3, "7", prompts));
            editor.setValue(3, "10");
            EXPECT_TRUE(editor.confirm(prompts, saving));
        });

    editZoneTable(state, prompts, windows);

    // Only 812 (zone 2) changes, to the edited 4,75. The new zone 7 matches no code.
    EXPECT_EQ(
        state.reference.phoneCodes(),
        (std::vector<TnCodes>{{"495", "Moscow", "1", "2,5"}, {"812", "Petersburg", "2", "4,75"}}));
    const test::DbfreadTable read = test::readWithDbfread(dir.file("Tel_Codes/Indexes.dbf"));
    ASSERT_TRUE(read.ok) << read.output;
    EXPECT_EQ(read.rows,
              (std::vector<std::vector<std::string>>{{"1", "2,5"}, {"2", "4,75"}, {"7", "10"}}));
    // Each ZONE_IND entry is the key followed by its record number, so the rewritten index covers
    // all three rows in order.
    EXPECT_EQ(test::indexDump(dir.file("Tel_Codes/Indexes.mdx"), "ZONE_IND"),
              (std::vector<std::string>{"1 1", "2 2", "7 3"}));
}

// Two pairs without a zone number: the message names the empty key, the editor stays open
// and nothing is written; "Отмена" then leaves everything as it was.
TEST_F(ReferenceCommandsTest, DuplicateZonesInTheEditorChangeNothing) {
    const std::string zonesBefore = zonesFile();
    const std::string codesBefore = codesFile();
    const std::vector<TnCodes> cacheBefore = state.reference.phoneCodes();
    prompts.expectMessage("Номер зоны \"\" встречается в таблице зон " +
                              dir.file("Tel_Codes/Indexes.dbf") +
                              " больше одного раза, а номера зон не должны повторяться. "
                              "Таблица зон не изменена.",
                          "Сообщение");
    windows.expectSubstitutionEditor(
        EditorMode::Zones, [&](SubstitutionEditorModel& editor, const EditorSaving& saving) {
            editor.selectRow(2);
            editor.add();
            // Rows 3 and 4 get values but no keys, which gives two pairs with the same empty key.
            editor.setValue(3, "1");
            editor.add();
            editor.setValue(4, "2");
            EXPECT_FALSE(editor.confirm(prompts, saving));
            EXPECT_EQ(editor.outcome(), EditorOutcome::Open);
            editor.cancel();
        });

    editZoneTable(state, prompts, windows);

    EXPECT_EQ(zonesFile(), zonesBefore);
    EXPECT_EQ(codesFile(), codesBefore);
    EXPECT_EQ(state.reference.phoneCodes(), cacheBefore);
    // The failed save and the cancel leave both reference tables open, not closed for a rewrite.
    EXPECT_TRUE(state.reference.zones().isOpen());
    EXPECT_TRUE(state.reference.codes().isOpen());
}

TEST_F(ReferenceCommandsTest, ZonesFromATextAreConfirmedAsTheEditorConfirmsThem) {
    struct Case {
        const char* what;
        std::string text;
        bool written;
        std::string message;
        std::string coefficient;  // of 495 afterwards
    };
    const std::string zones = dir.file("zones.txt");
    // The cases run in order on one state. The first case writes zone 1 at 7, and the two refused
    // cases must leave it at 7. The first text mixes CRLF, LF and a blank line, and all of them
    // are accepted.
    const std::vector<Case> cases = {
        {"pairs", "1=7\r\n2=8\n\n3=9", true, "", "7"},
        {"duplicate zones", "1=5\n1=6\n", false,
         "Номер зоны \"1\" встречается в таблице зон " + dir.file("Tel_Codes/Indexes.dbf") +
             " больше одного раза, а номера зон не должны повторяться. Таблица зон не изменена.",
         "7"},
        {"empty text", "", false, "Таблица пуста!", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("zones.txt", c.text);
        if (!c.message.empty()) prompts.expectMessage(c.message, "Сообщение");
        EXPECT_EQ(setZonesFromText(state, zones, prompts), c.written);
        prompts.verifyAllShown();
        EXPECT_EQ(state.reference.phoneCodes().at(0).coefficient, c.coefficient);
    }
    // After all cases the zone table still holds exactly the first case's three pairs.
    EXPECT_EQ(state.reference.zonePairs(),
              (std::vector<KeyValue>{{"1", "7"}, {"2", "8"}, {"3", "9"}}));

    prompts.expectMessage("Файл " + dir.file("none.txt") + " не найден!", "Сообщение");
    EXPECT_FALSE(setZonesFromText(state, dir.file("none.txt"), prompts));
}

}  // namespace
}  // namespace velmora
