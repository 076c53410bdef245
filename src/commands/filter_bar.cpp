#include "commands/filter_bar.h"

#include "commands/apply_filter.h"

namespace velmora {

void showFilterBar(AppState& state, MainView& view) {
    applyFilter(state, view, state.filterBar.show());
    view.setFilterBarShown(true);
}

void hideFilterBar(AppState& state, MainView& view) {
    applyFilter(state, view, state.filterBar.hide());
    view.setFilterBarShown(false);
}

void toggleFilterBar(AppState& state, MainView& view) {
    if (state.filterBar.isShown()) {
        hideFilterBar(state, view);
    } else {
        showFilterBar(state, view);
    }
}

}  // namespace velmora
