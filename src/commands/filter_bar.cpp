/*
 * Shows or hides the filter bar: the bar model's change is applied to the table before the view's
 * bar is switched.
 */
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

}  // namespace velmora
