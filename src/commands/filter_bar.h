#pragma once

#include "commands/app_state.h"
#include "commands/main_view.h"

namespace velmora {

/// "Фильтрация..." while the filter bar is hidden: shows it with every list on "Все..." and
/// every column filter, the combined expression and the mask text cleared. The call table's
/// filter is left as it is (off while the bar was hidden), and the call count with it.
void showFilterBar(AppState& state, MainView& view);

/// "Фильтрация..." while the filter bar is shown: hides it and switches the call table's
/// filtering off, so that every call shows again. The filter state, the lists and the call
/// count stay as they were.
void hideFilterBar(AppState& state, MainView& view);

}  // namespace velmora
