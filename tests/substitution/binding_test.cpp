/*
 * Exercises binding substitution tables to the three slots and the dialog model that drives
 * binding and unbinding. BindingSlots keeps, per slot, a table path, its key-to-text lookup and
 * the column layout of the source and substituted grid columns. bind reads a table into a slot and
 * throws EngineError without touching the slot when the table cannot be read. BindingDialogModel
 * is built either for binding, listing every slot's field and taking a table path, or for
 * unbinding, listing only the bound slots. Its confirm reports problems through the prompts and
 * acts on the slots passed to it, and ScriptedPrompts plays back expected messages and file
 * choices in order and records what was asked.
 */
#include <gtest/gtest.h>

#include "dbase/table.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "substitution/binding_dialog_model.h"
#include "substitution/binding_slots.h"
#include "substitution/substitution_table.h"
#include "support/fixed_today.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

class BindingTest : public ::testing::Test {
protected:
    // The departments table holds key 101 twice, a value longer than 20 characters and an empty
    // key, which the lookups below rely on; both tables are written with the fixed today date.
    BindingTest() {
        writePairs(departments,
                   {{"101", utf8ToCp1251("Бухгалтерия")},
                    {"102", utf8ToCp1251("Отдел материально-технического снабжения")},
                    {"101", utf8ToCp1251("Дирекция")},
                    {"", utf8ToCp1251("Без номера")}},
                   PairWrite::Replace, test::fixedToday);
        writePairs(lines, {{"1", utf8ToCp1251("Городская 1")}}, PairWrite::Replace,
                   test::fixedToday);
    }

    // dir is declared before the two paths because members are built in declaration order and the
    // paths come from dir.file.
    test::TempDir dir;
    std::string departments = dir.file("departments.dbf");
    std::string lines = dir.file("lines.dbf");
    BindingSlots slots;
    test::ScriptedPrompts prompts;
};

TEST_F(BindingTest, SubstitutedTextIsTheFirstMatchCutTo20) {
    slots.bind(0, departments);
    struct Case {
        const char* source;
        const char* shown;
    };
    // A lookup takes the first row with the key, ignores trailing blanks of the source text but
    // not leading ones, and gives an empty text when no row matches.
    const std::vector<Case> cases = {
        {"101", "Бухгалтерия"},           // the first of two rows with this key
        {"102", "Отдел материально-те"},  // cut to 20 characters
        {"101 ", "Бухгалтерия"},          // the cell's trailing blanks do not count
        {"103", ""},                      // no row: blank
        {"", "Без номера"},               // an empty number has its own row
        {" 101", ""},                     // texts match exactly otherwise
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(cp1251ToUtf8(slots.substitutedText(0, c.source)), c.shown);
    }
    // cp1251 stores one byte per character, so the 20-character cut is also 20 bytes.
    EXPECT_EQ(utf8ToCp1251("Отдел материально-те").size(), 20u);
    EXPECT_EQ(slots.substitutedText(1, "101"), "");  // another slot, unbound
}

TEST_F(BindingTest, BindingSwapsTheColumnsAndUnbindingSwapsThemBack) {
    // An unbound slot shows its source column and hides the substituted one with no width; binding
    // flips both flags and carries the slot's width, 99 for slot 0 and 105 for slot 2.
    const SlotColumns source{true, false, 0};
    EXPECT_FALSE(slots.anyBound());
    for (int slot = 0; slot < kSlotCount; ++slot) EXPECT_EQ(slots.columns(slot), source);

    slots.bind(0, departments);
    slots.bind(2, lines);
    EXPECT_TRUE(slots.anyBound());
    EXPECT_EQ(slots.boundSlots(), (std::vector<int>{0, 2}));
    EXPECT_EQ(slots.columns(0), (SlotColumns{false, true, 99}));
    EXPECT_EQ(slots.columns(1), source);
    EXPECT_EQ(slots.columns(2), (SlotColumns{false, true, 105}));
    EXPECT_EQ(slots.path(2), lines);

    // Unbinding one slot restores its columns and empties its lookup while slot 2 stays bound.
    slots.unbind(0);
    EXPECT_EQ(slots.columns(0), source);
    EXPECT_EQ(slots.substitutedText(0, "101"), "");
    EXPECT_TRUE(slots.anyBound());
    slots.unbind(2);
    EXPECT_FALSE(slots.anyBound());
    // After the last unbind the slot has neither a path nor any map entries.
    EXPECT_EQ(slots.path(2), "");
    EXPECT_TRUE(slots.map(2).empty());
}

TEST_F(BindingTest, BindingAgainReplacesTheTable) {
    slots.bind(1, departments);
    // The second bind drops the first table's keys, so 101 no longer resolves, and takes the width
    // for slot 1, 84.
    slots.bind(1, lines);
    EXPECT_EQ(slots.substitutedText(1, "101"), "");
    EXPECT_EQ(cp1251ToUtf8(slots.substitutedText(1, "1")), "Городская 1");
    EXPECT_EQ(slots.columns(1), (SlotColumns{false, true, 84}));
}

TEST_F(BindingTest, ATableThatCannotBeReadLeavesTheSlotAsItWas) {
    // Three paths that fail: a file that does not exist, a file that is not a dBASE table, and a
    // real table with only Name and Values fields.
    const std::string notATable = dir.write("junk.dbf", "junk");
    const std::string noKeys = dir.file("no_keys.dbf");
    {
        Table t({}, test::fixedToday);
        t.create(noKeys, {FieldDef::character("Name", 10), FieldDef::character("Values", 10)});
        t.close();
    }
    // Each failing path is tried on an unbound slot, which must stay unbound with its default
    // columns, and on a bound slot, which must keep its earlier path and lookups.
    for (const std::string& path : {dir.file("missing.dbf"), notATable, noKeys}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(slots.bind(0, path), EngineError);
        EXPECT_FALSE(slots.isBound(0));
        EXPECT_EQ(slots.columns(0), (SlotColumns{true, false, 0}));

        slots.bind(2, lines);
        EXPECT_THROW(slots.bind(2, path), EngineError);
        EXPECT_TRUE(slots.isBound(2));
        EXPECT_EQ(slots.path(2), lines);
        EXPECT_EQ(cp1251ToUtf8(slots.substitutedText(2, "1")), "Городская 1");
    }
}

TEST_F(BindingTest, DialogModes) {
    slots.bind(1, departments);
    slots.bind(2, lines);
    struct Case {
        BindingDialogModel dialog;
        const char* caption;
        std::vector<std::string> items;
        bool pathEnabled;
        const char* confirmCaption;
    };
    // Each model is checked as built, before any event; the unbinding model lists only slots 1 and
    // 2, the bound ones, and disables the path box.
    const std::vector<Case> cases = {
        {BindingDialogModel::forBinding(),
         "Привязка таблицы замены",
         {"Внутренний номер", "Внешняя линия", "Телефонный номер"},
         true,
         "Привязать..."},
        {BindingDialogModel::forUnbinding(slots),
         "Отмена привязки таблицы замены",
         {"Внешняя линия", "Телефонный номер"},
         false,
         "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_STREQ(c.dialog.caption(), c.caption);
        EXPECT_EQ(c.dialog.items(), c.items);
        EXPECT_EQ(c.dialog.pathEnabled(), c.pathEnabled);
        EXPECT_STREQ(c.dialog.confirmCaption(), c.confirmCaption);
        EXPECT_EQ(c.dialog.chosenItem(), -1);
        EXPECT_EQ(c.dialog.tablePath(), "");
    }
}

TEST_F(BindingTest, TheViewFollowsTheEventsAndTheOutcome) {
    slots.bind(2, lines);
    BindingDialogModel unbind = BindingDialogModel::forUnbinding(slots);
    // The path is set anyway, and the view below must still show it empty.
    unbind.setTablePath("ignored.dbf");  // Edit1 is disabled in unbind mode
    unbind.chooseItem(0);
    EXPECT_EQ(unbind.view(), (BindingDialogView{"Отмена привязки таблицы замены",
                                                {"Телефонный номер"},
                                                0,
                                                "",
                                                false,
                                                "OK",
                                                BindingOutcome::Open}));
    // Confirming in unbind mode succeeds and closes the dialog as Confirmed.
    EXPECT_TRUE(unbind.confirm(prompts, slots));
    EXPECT_EQ(unbind.outcome(), BindingOutcome::Confirmed);

    BindingDialogModel bind = BindingDialogModel::forBinding();
    bind.chooseItem(5);  // no such item: nothing chosen
    bind.setTablePath(departments);
    EXPECT_EQ(bind.view().chosenItem, -1);
    EXPECT_EQ(bind.view().tablePath, departments);
    // A path without a chosen field is refused with this message; the dialog stays Open until
    // cancel, and nothing gets bound.
    prompts.expectMessage("Введены не все параметры привязки!", "Message");
    EXPECT_FALSE(bind.confirm(prompts, slots));
    EXPECT_EQ(bind.outcome(), BindingOutcome::Open);
    bind.cancel();
    EXPECT_EQ(bind.outcome(), BindingOutcome::Cancelled);
    EXPECT_FALSE(slots.anyBound());
}

TEST_F(BindingTest, BindingNeedsAFieldAndATable) {
    struct Case {
        const char* what;
        int item;
        std::string path;
        std::string message;  // empty: bound, the dialog closes
    };
    const std::string missing = dir.file("missing.dbf");
    const std::vector<Case> cases = {
        {"nothing chosen", -1, "", "Введены не все параметры привязки!"},
        {"no table", 0, "", "Введены не все параметры привязки!"},
        {"no field", -1, departments, "Введены не все параметры привязки!"},
        {"a table that is not there", 0, missing,
         "Таблица замены не привязана: Таблица " + missing + " не найдена"},
        {"bound", 0, departments, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case binds into its own empty slots, so a success cannot carry into the next case.
        BindingSlots fresh;
        BindingDialogModel dialog = BindingDialogModel::forBinding();
        dialog.chooseItem(c.item);
        dialog.setTablePath(c.path);
        // An empty expected message means the bind succeeds silently; verifyAllShown runs after
        // each confirm so a message that did not appear fails within its own case.
        if (!c.message.empty()) prompts.expectMessage(c.message, "Message");

        EXPECT_EQ(dialog.confirm(prompts, fresh), c.message.empty());

        prompts.verifyAllShown();
        EXPECT_EQ(fresh.isBound(0), c.message.empty());
    }
}

TEST_F(BindingTest, BrowseFillsThePathUnlessCancelled) {
    BindingDialogModel dialog = BindingDialogModel::forBinding();
    dialog.setTablePath("typed.dbf");
    // The first file dialog is cancelled and the second returns the departments path, queued in
    // that order.
    prompts.expectOpenFile(std::nullopt).expectOpenFile(departments);

    dialog.browse(prompts);
    // Cancelling the dialog leaves the typed path in place.
    EXPECT_EQ(dialog.tablePath(), "typed.dbf");
    dialog.browse(prompts);
    EXPECT_EQ(dialog.tablePath(), departments);

    ASSERT_EQ(prompts.openChoices.size(), 2u);
    EXPECT_EQ(prompts.openChoices[0].title, "Введите название таблицы");
    EXPECT_EQ(prompts.openChoices[0].filter, "DBF файл (.dbf)|*.dbf|Все файлы|*.*");
    EXPECT_EQ(prompts.openChoices[0].defaultExt, "dbf");
    // The dialog opens with no file name even though a path was typed before.
    EXPECT_EQ(prompts.openChoices[0].fileName, "");
}

TEST_F(BindingTest, UnbindingTheChosenSlot) {
    slots.bind(0, departments);
    slots.bind(2, lines);

    BindingDialogModel nothingChosen = BindingDialogModel::forUnbinding(slots);
    // Confirming with nothing chosen still closes the dialog and unbinds nothing.
    EXPECT_TRUE(nothingChosen.confirm(prompts, slots));
    EXPECT_EQ(slots.boundSlots(), (std::vector<int>{0, 2}));

    // The second item is the third slot: items list the bound slots only.
    BindingDialogModel dialog = BindingDialogModel::forUnbinding(slots);
    dialog.chooseItem(1);
    EXPECT_TRUE(dialog.confirm(prompts, slots));
    EXPECT_EQ(slots.boundSlots(), (std::vector<int>{0}));

    BindingDialogModel last = BindingDialogModel::forUnbinding(slots);
    EXPECT_EQ(last.items(), (std::vector<std::string>{"Внутренний номер"}));
    last.chooseItem(0);
    EXPECT_TRUE(last.confirm(prompts, slots));
    EXPECT_FALSE(slots.anyBound());
    // With no slot bound the unbinding model lists no items.
    EXPECT_TRUE(BindingDialogModel::forUnbinding(slots).items().empty());
}

}  // namespace
}  // namespace velmora
