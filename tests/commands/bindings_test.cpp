/*
 * Drives the bind and unbind commands for substitution tables through scripted binding dialogs. It
 * checks the bound slots in AppState together with what the view was told. MenuView passes every
 * bindings state both to the recording view and to a MainMenuModel, so a test can ask whether
 * "N11" is enabled. Each queued dialog work chooses an item and a table path, then confirms, and
 * cancels if the confirm is refused. The fixture first writes names.dbf with one pair, so binding
 * has a real table to find.
 */
#include "commands/bindings.h"

#include <gtest/gtest.h>

#include "commands/main_menu.h"
#include "platform/codepage.h"
#include "substitution/binding_dialog_model.h"
#include "substitution/substitution_table.h"
#include "support/fixed_today.h"
#include "support/recording_view.h"
#include "support/scripted_prompts.h"
#include "support/scripted_windows.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// The main menu's model behind a recording view, as the main window keeps it.
class MenuView : public test::RecordingView {
public:
    void setBindingsState(bool anyBound) override {
        // The recording view takes the state before the menu model does.
        RecordingView::setBindingsState(anyBound);
        menu.setBindingsState(anyBound);
    }
    MainMenuModel menu;
};

class BindingsTest : public ::testing::Test {
protected:
    BindingsTest() {
        writePairs(names, {{"101", utf8ToCp1251("Бухгалтерия")}}, PairWrite::Replace,
                   test::fixedToday);
    }

    // The person chooses the field `item` and the table `path`, then presses the button.
    test::ScriptedWindows::BindingDialogWork choose(int item, std::string path = {}) {
        return [this, item, path](BindingDialogModel& dialog, BindingSlots& bindings,
                                  const SystemFormats& formats) {
            dialog.chooseItem(item);
            dialog.setTablePath(path);
            // After a refused confirm the dialog is cancelled, as a person closing it would.
            if (!dialog.confirm(prompts, bindings, formats)) dialog.cancel();
        };
    }

    test::TempDir dir;
    std::string names = dir.file("names.dbf");
    AppState state;
    test::ScriptedPrompts prompts;
    test::ScriptedWindows windows;
    MenuView view;
};

TEST_F(BindingsTest, BindingAndUnbindingFollowTheMenuStates) {
    // Dialogs are used in the order queued: the first binds slot 0 and the second slot 2, both to
    // names.dbf.
    windows.expectBindingDialog(false, choose(0, names))
        .expectBindingDialog(false, choose(2, names));
    EXPECT_TRUE(bindSubstitutionTable(state, windows, view));
    EXPECT_TRUE(view.menu.isEnabled("N11"));
    EXPECT_EQ(view.bindingsShown, 1);
    EXPECT_TRUE(bindSubstitutionTable(state, windows, view));
    EXPECT_EQ(state.bindings.boundSlots(), (std::vector<int>{0, 2}));

    // The unbind dialog lists the bound slots only; unbinding one leaves the item enabled.
    std::vector<std::string> listed;
    windows.expectBindingDialog(true, [&](BindingDialogModel& dialog, BindingSlots& bindings,
                                          const SystemFormats& formats) {
        listed = dialog.items();
        // Index 0 of the listed items is the first bound slot, slot 0, so slot 2 stays bound and
        // the item stays enabled.
        dialog.chooseItem(0);
        dialog.confirm(prompts, bindings, formats);
    });
    EXPECT_TRUE(unbindSubstitutionTable(state, windows, view));
    EXPECT_EQ(listed, (std::vector<std::string>{"Внутренний номер", "Телефонный номер"}));
    EXPECT_TRUE(view.menu.isEnabled("N11"));

    // Only slot 2 is listed now, so index 0 unbinds it and no binding is left.
    windows.expectBindingDialog(true, choose(0));
    EXPECT_TRUE(unbindSubstitutionTable(state, windows, view));
    EXPECT_FALSE(state.bindings.anyBound());
    EXPECT_FALSE(view.menu.isEnabled("N11"));
    // Two binds and two unbinds each reported the state once.
    EXPECT_EQ(view.bindingsShown, 4);
}

TEST_F(BindingsTest, ADialogClosedWithoutBindingChangesNothing) {
    const std::string missing = dir.file("missing.dbf");
    prompts.expectMessage("Таблица замены не привязана: Таблица " + missing + " не найдена",
                          "Message");
    // A dialog queued without work closes with nothing chosen.
    windows.expectBindingDialog(false, choose(1, missing)).expectBindingDialog(false);

    EXPECT_FALSE(bindSubstitutionTable(state, windows, view));
    EXPECT_FALSE(bindSubstitutionTable(state, windows, view));  // closed at once

    EXPECT_FALSE(state.bindings.anyBound());
    // Neither failed bind reported any state to the view.
    EXPECT_EQ(view.bindingsShown, 0);
    EXPECT_FALSE(view.bindings);
    EXPECT_FALSE(view.menu.isEnabled("N11"));
}

// "OK" in unbind mode without a chosen item closes the dialog and leaves the bindings.
TEST_F(BindingsTest, UnbindingWithoutAChoiceKeepsEveryBinding) {
    state.bindings.bind(1, names);
    // -1 chooses no item before OK is pressed.
    windows.expectBindingDialog(true, choose(-1));
    EXPECT_TRUE(unbindSubstitutionTable(state, windows, view));
    EXPECT_TRUE(state.bindings.isBound(1));
    // The slot was bound straight in the state, so this true was reported by the unbind command
    // itself.
    EXPECT_EQ(view.bindings, true);
}

}  // namespace
}  // namespace velmora
