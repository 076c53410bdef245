#pragma once

#include <functional>

#include "commands/app_state.h"
#include "commands/main_view.h"
#include "filter/filter_change.h"

namespace velmora {

/// The pause before the range dialog's OK refreshes the count.
using FilterWait = std::function<void()>;

/// The program's pause: one second, blocking, as the range dialog's OK has always waited.
void waitOneSecond();

/// Applies a change of the filter bar, a filter dialog or a file load: to the filter state,
/// to the bar's lists, and to the call table (the record filter installed as the new state
/// stands, then ApplyFilterText with or without reopening, or filtering switched off); then
/// pauses through `wait` and refreshes the call count when the change asks for it. An
/// expression the engine refuses throws EngineError and leaves the state, the lists and the
/// table as they were.
void applyFilter(AppState& state, MainView& view, const FilterChange& change,
                 const FilterWait& wait = waitOneSecond);

/// Installs the record filter as the filter state, the bar's lists and the Phone_Num binding
/// now stand. The binding commands call it after binding or unbinding a slot, so that the
/// mask tests the names of the new table (or the raw numbers again); the rows shown are
/// evaluated anew when next asked for.
void reinstallRecordFilter(AppState& state);

}  // namespace velmora
