/*
 * Tests the substitution table commands: typing a new table, opening an existing table in the
 * editor, and writing a table from a key=value text. The editor's confirm asks for a save file,
 * and the test queues that answer just before calling it. When the target table exists, a "Table
 * Exists" question follows: No appends the pairs, Yes replaces the table. Results are checked by
 * reading the written files back with dbfread.
 */
#include "commands/substitution_tables.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/error.h"
#include "substitution/substitution_editor_model.h"
#include "substitution/substitution_table.h"
#include "support/dbf_tools.h"
#include "support/fixed_today.h"
#include "support/scripted_prompts.h"
#include "support/scripted_windows.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using Rows = std::vector<std::vector<std::string>>;

class SubstitutionTablesTest : public ::testing::Test {
protected:
    // Uses EXPECT rather than ASSERT, so a read failure is recorded but the rows are still
    // returned to the caller's comparison.
    Rows readBack(const std::string& path) {
        const test::DbfreadTable read = test::readWithDbfread(path);
        EXPECT_TRUE(read.ok) << read.output;
        return read.rows;
    }

    test::TempDir dir;
    AppState state;
    test::ScriptedPrompts prompts;
    test::ScriptedWindows windows;
};

TEST_F(SubstitutionTablesTest, ANewTableIsTypedAndSaved) {
    const std::string table = dir.file("departments.dbf");
    windows.expectSubstitutionEditor(
        EditorMode::NewTable, [&](SubstitutionEditorModel& editor, const EditorSaving& saving) {
            // A new editor starts with one empty pair shown as "=", and it cannot be deleted.
            EXPECT_EQ(editor.lines(), std::vector<std::string>{"="});
            EXPECT_FALSE(editor.deleteEnabled());
            EXPECT_TRUE(editor.setKey(1, "101", prompts));
            editor.setValue(1, utf8ToCp1251("Бухгалтерия"));
            editor.add();
            EXPECT_TRUE(editor.setKey(2, "102", prompts));
            editor.setValue(2, utf8ToCp1251("Склад"));
            prompts.expectSaveFile(table);
            EXPECT_TRUE(editor.confirm(prompts, saving));
        });

    newSubstitutionTable(windows);

    EXPECT_EQ(readBack(table), (Rows{{"101", "Бухгалтерия"}, {"102", "Склад"}}));
}

TEST_F(SubstitutionTablesTest, AnExistingTableOpensAsTextPairs) {
    const std::string foreign = dir.file("foreign.dbf");
    // Numeric, date and character fields. The editor shows the first field as the key and the
    // second as the value, and the third field does not appear. The date shows as 15.03.2003, and
    // the null date shows as an empty value.
    ASSERT_EQ(test::writeWithPythonDbf(foreign, "NUM N(5,0); DAY D; NOTE C(10)",
                                       R"([[101, "2003-03-15", "x"], [7, null, "y"]])"),
              "");
    const std::string copy = dir.file("copy.dbf");
    prompts.expectOpenFile(foreign);
    windows.expectSubstitutionEditor(
        EditorMode::OpenTable, [&](SubstitutionEditorModel& editor, const EditorSaving& saving) {
            EXPECT_EQ(editor.lines(), (std::vector<std::string>{"101=15.03.2003", "7="}));
            EXPECT_TRUE(editor.deleteEnabled());
            prompts.expectSaveFile(copy);
            EXPECT_TRUE(editor.confirm(prompts, saving));
        });

    EXPECT_TRUE(editSubstitutionTable(state, prompts, windows));

    const FileChoice& choice = prompts.openChoices.at(0);
    EXPECT_EQ(choice.title, "Введите название таблицы");
    EXPECT_EQ(choice.filter, "DBF файл (.dbf)|*.dbf|Все файлы|*.*");
    EXPECT_EQ(choice.defaultExt, "dbf");
    const test::DbfreadTable read = test::readWithDbfread(copy);
    // Saving produces the editor's own layout of two 40-character fields, whatever the layout of
    // the source table.
    EXPECT_EQ(read.fields, (std::vector<std::string>{"Keys:C:40", "Values:C:40"}));
    EXPECT_EQ(read.rows, (Rows{{"101", "15.03.2003"}, {"7", ""}}));
}

TEST_F(SubstitutionTablesTest, OpeningStopsWithoutATable) {
    prompts.expectOpenFile(std::nullopt);
    EXPECT_FALSE(editSubstitutionTable(state, prompts, windows));
    // A cancelled open dialog returns false before any window is opened.
    EXPECT_TRUE(windows.opened.empty());

    // A file that is no table ends the command with the engine's error, before any window.
    prompts.expectOpenFile(dir.write("junk.dbf", "junk"));
    EXPECT_THROW(editSubstitutionTable(state, prompts, windows), EngineError);
    EXPECT_TRUE(windows.opened.empty());
}

TEST_F(SubstitutionTablesTest, ATextIsWrittenThroughTheEditorsSave) {
    const std::string text = dir.write("names.txt", utf8ToCp1251("101=Бухгалтерия\r\n102=Склад\n"));
    const std::string table = dir.file("names.dbf");

    prompts.expectSaveFile(table);
    // The table does not exist yet, so this first write asks no question.
    EXPECT_TRUE(writeSubstitutionTableFromText(text, prompts));
    // An existing table: No appends, as the editor's "Table Exists" question does.
    prompts.expectSaveFile(table).expectMessage("Перезаписать таблицу " + table + "?",
                                                "Table Exists", Answer::No);
    EXPECT_TRUE(writeSubstitutionTableFromText(text, prompts));
    // The No answer appended the two pairs to the two already there.
    EXPECT_EQ(readBack(table).size(), 4u);
    prompts.expectSaveFile(table).expectMessage("Перезаписать таблицу " + table + "?",
                                                "Table Exists", Answer::Yes);
    EXPECT_TRUE(writeSubstitutionTableFromText(text, prompts));
    EXPECT_EQ(readBack(table), (Rows{{"101", "Бухгалтерия"}, {"102", "Склад"}}));

    // A text holding only a line break has no pairs, so the command refuses it as an empty table.
    dir.write("empty.txt", "\r\n");
    prompts.expectMessage("Таблица пуста!", "Сообщение");
    EXPECT_FALSE(writeSubstitutionTableFromText(dir.file("empty.txt"), prompts));
    prompts.expectMessage("Файл " + dir.file("none.txt") + " не найден!", "Сообщение");
    EXPECT_FALSE(writeSubstitutionTableFromText(dir.file("none.txt"), prompts));
}

}  // namespace
}  // namespace velmora
