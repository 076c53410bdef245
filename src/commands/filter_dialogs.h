#pragma once

#include "commands/app_state.h"
#include "commands/apply_filter.h"
#include "commands/main_view.h"
#include "commands/windows.h"
#include "filter/dialog_outcome.h"
#include "platform/prompts.h"

namespace velmora {

/// The person picks item `item` of the filter bar's list `list` (ComboBox1Select ...
/// ComboBox12Select, list 0 = ComboBox1): "Все..." drops the column's filter at once; any
/// other item sets Cur_Column (not for the date list) and opens its dialog through
/// `windows`, a fresh one over the column and, for a bound column, its substitution table.
void pickFilterListItem(AppState& state, MainView& view, Prompts& prompts, Windows& windows,
                        int list, int item, const FilterWait& wait = waitOneSecond);

/// What an event of a filter dialog came to: its message is shown and the dialog stays open;
/// a closing outcome writes the prefix file (prefix mode) and applies its change. Returns
/// whether the dialog closes: not when the prefix file could not be written.
bool settleFilterDialog(AppState& state, MainView& view, Prompts& prompts,
                        const DialogOutcome& outcome, const FilterWait& wait = waitOneSecond);

/// "Междугородние и международные префиксы..." (N28Click): the list dialog in prefix mode,
/// its memo holding the prefix list; OK writes Country_Codes.txt and makes its lines the
/// prefix list, leaving the filter as it is.
void editPrefixes(AppState& state, MainView& view, Prompts& prompts, Windows& windows);

}  // namespace velmora
