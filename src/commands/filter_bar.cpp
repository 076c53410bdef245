#include "commands/filter_bar.h"

#include "dbase/table.h"

namespace velmora {

void showFilterBar(AppState& state, MainView& view) {
    state.filter.Col_Filter.fill("");
    state.filter.Filter_Text.clear();
    state.filter.Mask_Text.clear();
    view.setFilterBarShown(true);
}

void hideFilterBar(AppState& state, MainView& view) {
    view.setFilterBarShown(false);
    state.callTable.table().setFiltered(false);
    view.showCallTable();
}

}  // namespace velmora
