/*
 * Checks the static kMainMenu table and the MainMenuModel that enables its items by state. The
 * tree test walks kMainMenu in order and then checks what a fresh model enables. The transition
 * test replays sequences of enterDatabaseOpen, setFilterBarShown, enterNoDatabase and
 * setBindingsState on a new model each time. It then checks the items that must be on, those that
 * must be off, the always-on items, and the filter bar's tick.
 */
#include "commands/main_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace velmora {
namespace {

using Names = std::vector<std::string>;

// The items not named in any transition, always enabled.
const Names kAlwaysOn = {"N1",  "N7",  "N8",  "N9",  "N13", "N5",  "N6",  "N10", "N14",
                         "N24", "N26", "N29", "N27", "N28", "N25", "N21", "N31", "CSV1"};

TEST(MainMenu, TreeOfItems) {
    // The set is filled in table order, so finding a parent in it proves the parent comes earlier.
    // insert's second member is false on a repeated name.
    std::set<std::string_view> seen;
    for (const MenuItem& item : kMainMenu) {
        SCOPED_TRACE(std::string(item.name));
        EXPECT_TRUE(seen.insert(item.name).second) << "names are unique";
        if (!item.parent.empty()) {
            EXPECT_TRUE(seen.count(item.parent)) << "a parent comes before its items";
        }
        // Separators are exactly the items with empty captions, in both directions.
        EXPECT_EQ(item.caption.empty(), item.kind == MenuKind::Separator);
    }
    // "Сводка..." sits with "Сгенерировать отчет..." under "Отчет", so the two are enabled
    // together.
    const auto itemNamed = [](std::string_view name) {
        // The result of find_if is dereferenced directly, so each name passed here must exist in
        // kMainMenu.
        return *std::find_if(kMainMenu.begin(), kMainMenu.end(),
                             [&](const MenuItem& item) { return item.name == name; });
    };
    EXPECT_EQ(itemNamed("N31").caption, "Сводка...");
    EXPECT_EQ(itemNamed("N31").parent, itemNamed("N21").parent);
    MainMenuModel model;
    // A fresh model has only the kAlwaysOn items enabled; the database and filter items start
    // disabled.
    for (const std::string& name : kAlwaysOn) EXPECT_TRUE(model.isEnabled(name)) << name;
    for (const char* name :
         {"N16", "N17", "N4", "N12", "N11", "N15", "N18", "N19", "N30", "N20", "N22"})
        EXPECT_FALSE(model.isEnabled(name)) << name;
    EXPECT_FALSE(model.filterBarShown());
    // An unknown name reads as disabled.
    EXPECT_FALSE(model.isEnabled("N99"));
}

TEST(MainMenu, CommandStatesOfEachTransition) {
    struct Case {
        const char* name;
        std::function<void(MainMenuModel&)> steps;
        Names on;
        Names off;
        bool filterBar;
    };
    // Each case lists only the items its transition must set; items in neither list go unchecked
    // for that case.
    const Case cases[] = {
        {"database opened",
         [](MainMenuModel& m) { m.enterDatabaseOpen(); },
         {"N16", "N17", "N4", "N12", "N15", "N20", "N30"},
         {"N2", "N3", "N18", "N19", "N11"},
         false},
        {"filter bar shown",
         [](MainMenuModel& m) {
             m.enterDatabaseOpen();
             m.setFilterBarShown(true);
         },
         {"N18", "N19", "N4", "N15", "N12"},
         {"N16", "N17"},
         true},
        {"filter bar hidden again",
         [](MainMenuModel& m) {
             m.enterDatabaseOpen();
             m.setFilterBarShown(true);
             m.setFilterBarShown(false);
         },
         {"N16", "N17", "N12", "N4"},
         {"N18", "N19"},
         false},
        {"closed while the filter bar is shown",
         [](MainMenuModel& m) {
             m.enterDatabaseOpen();
             m.setFilterBarShown(true);
             // Closing the database also clears the filter bar state, though
             // setFilterBarShown(false) is never called.
             m.enterNoDatabase();
         },
         {"N2", "N3"},
         {"N16", "N17", "N4", "N12", "N30", "N15", "N18", "N19", "N20"},
         false},
        {"a binding made, then the database closed",
         [](MainMenuModel& m) {
             m.enterDatabaseOpen();
             m.setBindingsState(true);
             // Once a binding exists, N11 stays enabled after closing, while N12 goes off with the
             // database.
             m.enterNoDatabase();
         },
         {"N11", "N2"},
         {"N12"},
         false},
        {"the last binding removed",
         [](MainMenuModel& m) {
             // Bindings change without any database open; removing the last one turns N11 off
             // again.
             m.setBindingsState(true);
             m.setBindingsState(false);
         },
         {},
         {"N11"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model per case keeps earlier transitions from leaking into it.
        MainMenuModel model;
        c.steps(model);
        for (const std::string& name : c.on) EXPECT_TRUE(model.isEnabled(name)) << name;
        for (const std::string& name : kAlwaysOn) EXPECT_TRUE(model.isEnabled(name)) << name;
        for (const std::string& name : c.off) EXPECT_FALSE(model.isEnabled(name)) << name;
        EXPECT_EQ(model.filterBarShown(), c.filterBar);
        EXPECT_EQ(model.isChecked("N15"), c.filterBar) << "the tick says whether the bar is shown";
        // N22 stays disabled in every state these cases reach.
        EXPECT_FALSE(model.isEnabled("N22"));
        EXPECT_EQ(model.isEnabled("N31"), model.isEnabled("N21"))
            << "the summary goes with the report";
    }
}

}  // namespace
}  // namespace velmora
