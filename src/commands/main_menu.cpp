/*
 * Keeps one enabled flag per kMainMenu entry, by its position in the table, and switches named
 * groups of entries on or off as a database opens or closes, the filter bar is shown or hidden and
 * bindings change. Names are found by a linear search. The N15 tick is a separate flag, not one of
 * the enabled flags.
 */
#include "commands/main_menu.h"

namespace velmora {
namespace {

// One past the last index: indexOf returns it for a name not in the menu, so callers compare
// against it and never index with it.
constexpr std::size_t kNone = kMainMenu.size();

// Scans in display order and returns the first entry with that name; being constexpr, it can also
// run at compile time.
constexpr std::size_t indexOf(std::string_view name) {
    for (std::size_t i = 0; i < kMainMenu.size(); ++i) {
        if (kMainMenu[i].name == name) return i;
    }
    return kNone;
}

}  // namespace

MainMenuModel::MainMenuModel() {
    // Copies each entry's start-up flag, so a new model matches the table.
    for (std::size_t i = 0; i < kMainMenu.size(); ++i) m_enabled[i] = kMainMenu[i].enabled;
}

bool MainMenuModel::isEnabled(std::string_view name) const {
    const std::size_t i = indexOf(name);
    return i != kNone && m_enabled[i];
}

bool MainMenuModel::isChecked(std::string_view name) const {
    // Only N15 can be checked; any other name gives false even while the bar is shown.
    return name == "N15" && m_filterBarShown;
}

void MainMenuModel::enterDatabaseOpen() {
    enable({"N16", "N17", "N4", "N12", "N15", "N20", "N30"}, true);
    enable({"N2", "N3"}, false);
}

void MainMenuModel::enterNoDatabase() {
    enable({"N2", "N3"}, true);
    // The filter items go off with the database and the bar flag is cleared, so the next open
    // starts with the bar hidden and N18 and N19 off.
    enable({"N16", "N17", "N4", "N12", "N30", "N15", "N18", "N19", "N20"}, false);
    m_filterBarShown = false;
}

void MainMenuModel::setFilterBarShown(bool shown) {
    if (shown) {
        enable({"N18", "N19"}, true);
        // While the bar is shown N16 and N17 stay off; hiding the bar turns them back on along
        // with N12.
        enable({"N16", "N17"}, false);
    } else {
        enable({"N16", "N17", "N12"}, true);
        enable({"N18", "N19"}, false);
    }
    m_filterBarShown = shown;
}

void MainMenuModel::setBindingsState(bool anyBound) { enable({"N11"}, anyBound); }

void MainMenuModel::enable(std::initializer_list<std::string_view> names, bool on) {
    for (std::string_view name : names) {
        // A name not in the menu is skipped without any error.
        if (const std::size_t i = indexOf(name); i != kNone) m_enabled[i] = on;
    }
}

}  // namespace velmora
