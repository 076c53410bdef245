/*
 * Checks the model behind the substitution table editor: a grid of key-value rows, one-based and
 * shown as key=value lines, with add, delete, selection, key and value edits, and a confirm that
 * saves the rows. NewTable and OpenTable modes save to a dBASE file chosen through a save dialog
 * and ask whether to replace an existing table. Zones mode hands the rows to a writer function
 * given to confirm. The view and outcome report what the dialog must show after the scripted
 * events.
 */
#include "substitution/substitution_editor_model.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/codepage.h"
#include "platform/error.h"
#include "substitution/pair_text.h"
#include "support/dbf_tools.h"
#include "support/fixed_today.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using Lines = std::vector<std::string>;

TEST(SubstitutionEditor, EachModeOpensWithItsCaptionTitlesAndDeleteState) {
    struct Case {
        EditorMode mode;
        const char* caption;
        const char* keyTitle;
        const char* valueTitle;
        bool deleteEnabled;
    };
    const std::vector<Case> cases = {
        {EditorMode::NewTable, "Создание таблицы", "Заменяемая строка", "Заменяющая строка", false},
        {EditorMode::OpenTable, "Редактирование таблицы", "Заменяемая строка", "Заменяющая строка",
         true},
        {EditorMode::Zones, "Редактирование таблицы зон", "Номер зоны", "Коофициент", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Both constructors, with no rows or with an empty list, open on a single blank row that
        // is selected and counted as one.
        for (const SubstitutionEditorModel& editor :
             {SubstitutionEditorModel(c.mode), SubstitutionEditorModel(c.mode, {})}) {
            EXPECT_STREQ(editor.caption(), c.caption);
            EXPECT_STREQ(editor.keyTitle(), c.keyTitle);
            EXPECT_STREQ(editor.valueTitle(), c.valueTitle);
            EXPECT_EQ(editor.deleteEnabled(), c.deleteEnabled);
            EXPECT_EQ(editor.lines(), Lines{"="});
            EXPECT_EQ(editor.selectedRow(), 1);
            EXPECT_EQ(editor.rowCount(), 1);
        }
    }
}

TEST(SubstitutionEditor, RowsOfATableFillTheEditorInOrder) {
    // Rows keep their given order, and an empty pair shows as "=".
    const SubstitutionEditorModel editor(EditorMode::OpenTable,
                                         {{"101", "a"}, {"x=y", "b"}, {"", ""}});
    EXPECT_EQ(editor.lines(), (Lines{"101=a", "x=y=b", "="}));
    EXPECT_EQ(editor.rowCount(), 3);
    // A key read with "=" in it shows split at its first "=", as it will be saved.
    EXPECT_EQ(editor.key(2), "x");
    EXPECT_EQ(editor.value(2), "y=b");
}

// Scripts of grid and button events: "add", "del", "sel N", "key N text", "val N text".
TEST(SubstitutionEditor, AddAndDeleteFollowTheSelectedRow) {
    struct Case {
        const char* script;
        EditorMode mode;
        std::vector<KeyValue> rows;
        Lines lines;
        int selected;
        bool deleteEnabled;
        int rowCount;
    };
    const std::vector<KeyValue> three = {{"a", "1"}, {"b", "2"}, {"c", "3"}};
    // An add on a blank row, fresh or just added, does nothing until that row gets a key or value;
    // deleting the last row selects the new last one, deleting a middle row keeps the selected
    // number, and deleting every row leaves no lines, one grid row counted and delete disabled.
    const std::vector<Case> cases = {
        {"add add", EditorMode::NewTable, {}, {"="}, 1, true, 1},
        {"key 1 101 add", EditorMode::NewTable, {}, {"101=", "="}, 2, true, 2},
        {"key 1 101 add add val 2 x add",
         EditorMode::NewTable,
         {},
         {"101=", "=x", "="},
         3,
         true,
         3},
        {"sel 3 del", EditorMode::OpenTable, three, {"a=1", "b=2"}, 2, true, 2},
        {"sel 2 del", EditorMode::OpenTable, three, {"a=1", "c=3"}, 2, true, 2},
        {"del", EditorMode::OpenTable, three, {"b=2", "c=3"}, 1, true, 2},
        {"sel 3 del del del", EditorMode::OpenTable, three, {}, 1, false, 1},
        {"sel 3 del del del del", EditorMode::OpenTable, three, {}, 1, false, 1},
        {"del", EditorMode::OpenTable, {}, {}, 1, false, 1},
        {"del add", EditorMode::Zones, {}, {}, 1, false, 1},
        {"del key 1 7", EditorMode::Zones, {}, {"7="}, 1, false, 1},
        {"del val 1 7", EditorMode::Zones, {}, {"=7"}, 1, false, 1},
        {"sel 9", EditorMode::OpenTable, three, {"a=1", "b=2", "c=3"}, 3, true, 3},
        {"sel 0", EditorMode::OpenTable, three, {"a=1", "b=2", "c=3"}, 1, true, 3},
        {"sel 2 key 2 x=y", EditorMode::OpenTable, three, {"a=1", "x=y=2", "c=3"}, 2, true, 3},
        {"sel 2 val 2 z", EditorMode::OpenTable, three, {"a=1", "b=z", "c=3"}, 2, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        SubstitutionEditorModel editor(c.mode, c.rows);
        test::ScriptedPrompts prompts;
        std::istringstream script(c.script);
        // Words are read with >>, so a key or value in a script cannot hold a blank, and a number
        // that fails to read ends the script.
        for (std::string op; script >> op;) {
            int row = 0;
            std::string text;
            if (op == "add") {
                editor.add();
            } else if (op == "del") {
                editor.remove();
            } else if (op == "sel" && script >> row) {
                editor.selectRow(row);
            } else if (op == "key" && script >> row >> text) {
                // Every key in these scripts is new, so setKey must accept it.
                EXPECT_TRUE(editor.setKey(row, text, prompts));
            } else if (op == "val" && script >> row >> text) {
                editor.setValue(row, text);
            }
        }
        EXPECT_EQ(editor.lines(), c.lines);
        EXPECT_EQ(editor.selectedRow(), c.selected);
        EXPECT_EQ(editor.deleteEnabled(), c.deleteEnabled);
        EXPECT_EQ(editor.rowCount(), c.rowCount);
    }
}

TEST(SubstitutionEditor, AKeyAnotherRowHoldsIsRefused) {
    struct Case {
        const char* what;
        int row;
        std::string key;
        int holder;  // 0: accepted
    };
    // holder is the one-based row that already has the key; keys are compared as stored, without
    // trailing blanks and cut at the first "=", and letter case counts, so "A" is not "a".
    const std::vector<Case> cases = {
        {"same key", 2, "101", 1},
        {"same key once stored (trailing blank)", 2, "101 ", 1},
        {"same key once split at =", 3, "101=x", 1},
        {"empty key of another row", 1, "", 3},
        {"its own key again", 1, "101", 0},
        {"a new key", 2, "103", 0},
        {"letter case differs", 2, "A", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SubstitutionEditorModel editor(EditorMode::OpenTable,
                                       {{"101", "x"}, {"102", "y"}, {"", ""}, {"a", "z"}});
        const Lines before = editor.lines();
        test::ScriptedPrompts prompts;
        // The expected message names the key as it would be stored and the row that holds it.
        if (c.holder) {
            prompts.expectMessage("Ключ \"" + splitPairLine(c.key).key + "\" уже есть в строке " +
                                      std::to_string(c.holder) +
                                      ". Ключи таблицы не должны повторяться.",
                                  "Сообщение");
        }
        EXPECT_EQ(editor.setKey(c.row, c.key, prompts), c.holder == 0);
        if (c.holder) {
            // A refused key leaves every line as it was.
            EXPECT_EQ(editor.lines(), before);
        } else {
            EXPECT_EQ(editor.key(c.row), c.key);
        }
    }
}

TEST(SubstitutionEditor, TheViewShowsRowsInUtf8AndDisabledDeleteDoesNothing) {
    SubstitutionEditorModel editor(EditorMode::NewTable);
    SubstitutionEditorView expected;
    expected.caption = "Создание таблицы";
    expected.keyTitle = "Заменяемая строка";
    expected.valueTitle = "Заменяющая строка";
    expected.rows = {{"", ""}};
    EXPECT_EQ(editor.view(), expected);

    editor.remove();  // "Удалить..." is disabled in a fresh new table
    EXPECT_EQ(editor.view(), expected);

    test::ScriptedPrompts prompts;
    EXPECT_TRUE(editor.setKey(1, "101", prompts));
    // Values are set in cp1251 and come back as UTF-8 in the view.
    editor.setValue(1, utf8ToCp1251("Бухгалтерия"));
    // Adding once the first row is filled selects the new row 2 and enables delete.
    editor.add();
    expected.rows = {{"101", "Бухгалтерия"}, {"", ""}};
    expected.selectedRow = 2;
    expected.deleteEnabled = true;
    EXPECT_EQ(editor.view(), expected);

    editor.cancel();
    EXPECT_EQ(editor.view().outcome, EditorOutcome::Cancelled);
}

class EditorConfirmTest : public ::testing::Test {
protected:
    // The third key holds "=", so it is saved split as key a and value b=c.
    SubstitutionEditorModel threePairs(EditorMode mode = EditorMode::OpenTable) {
        return SubstitutionEditorModel(
            mode,
            {{"101", utf8ToCp1251("Бухгалтерия")}, {"102", utf8ToCp1251("Склад")}, {"a=b", "c"}});
    }
    // Reads the saved table with dbfread and records a failure if it cannot be read.
    std::vector<std::vector<std::string>> readBack() {
        const test::DbfreadTable read = test::readWithDbfread(path);
        EXPECT_TRUE(read.ok) << read.output;
        return read.rows;
    }

    test::TempDir dir;
    std::string path = dir.file("names.dbf");
    test::ScriptedPrompts prompts;
};

TEST_F(EditorConfirmTest, AnEmptyTableIsRefused) {
    SubstitutionEditorModel fresh(EditorMode::NewTable);
    SubstitutionEditorModel emptied = threePairs(EditorMode::Zones);
    // A fresh new table with its single blank row and a table with every row deleted both count as
    // empty.
    for (int i = 0; i < 3; ++i) emptied.remove();
    ASSERT_TRUE(emptied.lines().empty());
    bool zonesWritten = false;
    for (SubstitutionEditorModel* editor : {&fresh, &emptied}) {
        prompts.expectMessage("Таблица пуста!", "Сообщение");
        // Each confirm is refused with the message, and the zone writer is never called.
        EXPECT_FALSE(editor->confirm(prompts, test::fixedToday, [&](const std::vector<KeyValue>&) {
            return zonesWritten = true;
        }));
    }
    EXPECT_FALSE(zonesWritten);
}

TEST_F(EditorConfirmTest, ANewFileGetsThePairsSplitAtTheirFirstEqualsSign) {
    SubstitutionEditorModel editor = threePairs();
    prompts.expectSaveFile(path);

    EXPECT_TRUE(editor.confirm(prompts, test::fixedToday));

    ASSERT_EQ(prompts.saveChoices.size(), 1u);
    const FileChoice& choice = prompts.saveChoices[0];
    EXPECT_EQ(choice.title, "Введите имя создаваемой таблицы");
    EXPECT_EQ(choice.filter, "DBF файл (.dbf)|*.dbf|Все файлы|*.*");
    EXPECT_EQ(choice.defaultExt, "dbf");
    EXPECT_EQ(choice.fileName, "");
    // The dialog asks before overwriting a file, and the saved rows are the pairs split at their
    // first sign.
    EXPECT_TRUE(choice.overwritePrompt);
    EXPECT_EQ(readBack(), (std::vector<std::vector<std::string>>{
                              {"101", "Бухгалтерия"}, {"102", "Склад"}, {"a", "b=c"}}));
    EXPECT_EQ(editor.outcome(), EditorOutcome::Saved);
}

TEST_F(EditorConfirmTest, CancellingTheFileChoiceKeepsTheEditorOpen) {
    SubstitutionEditorModel editor = threePairs();
    // Both a closed dialog and an empty name cancel the save, through either form of confirm, and
    // no file is made.
    prompts.expectSaveFile(std::nullopt);
    EXPECT_FALSE(editor.confirm(prompts, test::fixedToday));
    prompts.expectSaveFile("");
    EXPECT_FALSE(editor.confirm(prompts, EditorSaving{test::fixedToday, {}}));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(editor.outcome(), EditorOutcome::Open);
}

TEST_F(EditorConfirmTest, AnExistingTableIsReplacedOnYesAndAppendedToOnNo) {
    struct Case {
        const char* what;
        std::vector<Answer> answers;  // one per save of the three pairs after the first
        std::size_t rows;
        bool closes;
    };
    // Yes replaces the table, so it keeps three rows; No appends the three pairs each time, 6 then
    // 9 rows; closing the question keeps the editor open and the file as it was.
    const std::vector<Case> cases = {
        {"Yes", {Answer::Yes}, 3, true},
        {"No", {Answer::No}, 6, true},
        {"No twice", {Answer::No, Answer::No}, 9, true},
        {"question closed", {Answer::Cancel}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no table, so the first save creates it without asking.
        std::filesystem::remove(path);
        SubstitutionEditorModel first = threePairs();
        prompts.expectSaveFile(path);
        ASSERT_TRUE(first.confirm(prompts, test::fixedToday));
        for (Answer answer : c.answers) {
            SubstitutionEditorModel editor = threePairs();
            prompts.expectSaveFile(path).expectMessage("Перезаписать таблицу " + path + "?",
                                                       "Table Exists", answer);
            EXPECT_EQ(editor.confirm(prompts, test::fixedToday), c.closes);
            // The question offers only Yes and No, even when it is closed without either.
            EXPECT_EQ(prompts.messages.back().buttons, Buttons::YesNo);
        }
        prompts.verifyAllShown();
        const auto rows = readBack();
        ASSERT_EQ(rows.size(), c.rows);
        EXPECT_EQ(rows.back(), (std::vector<std::string>{"a", "b=c"}));
    }
}

TEST_F(EditorConfirmTest, AWriteThatFailsIsShownAndKeepsTheEditorOpen) {
    SubstitutionEditorModel editor = threePairs();
    const std::string nowhere = dir.file("no/such/folder/names.dbf");
    // The folder does not exist, so the write fails, an error with that path is expected, and
    // confirm returns false.
    prompts.expectSaveFile(nowhere).expectError(nowhere);
    EXPECT_FALSE(editor.confirm(prompts, test::fixedToday));
}

TEST_F(EditorConfirmTest, ZonesModeHandsThePairsToTheZoneTable) {
    SubstitutionEditorModel editor = threePairs(EditorMode::Zones);
    std::vector<std::vector<KeyValue>> written;
    // Builds a zone writer that records the pairs it gets and returns the given result.
    auto writer = [&](bool result) {
        return [&written, result](const std::vector<KeyValue>& pairs) {
            written.push_back(pairs);
            return result;
        };
    };

    EXPECT_FALSE(
        editor.confirm(prompts, test::fixedToday, writer(false)));  // refused: the editor stays
    EXPECT_TRUE(editor.confirm(prompts, test::fixedToday, writer(true)));

    // The writer gets the pairs split at their first sign, as a file would, and no save dialog is
    // opened.
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1], (std::vector<KeyValue>{{"101", utf8ToCp1251("Бухгалтерия")},
                                                 {"102", utf8ToCp1251("Склад")},
                                                 {"a", "b=c"}}));
    EXPECT_TRUE(prompts.saveChoices.empty());

    // An exception from the writer is shown as an error and confirm returns false.
    prompts.expectError("disk full");
    EXPECT_FALSE(
        editor.confirm(prompts, test::fixedToday,
                       [](const std::vector<KeyValue>&) -> bool { throw Error("disk full"); }));
}

}  // namespace
}  // namespace velmora
