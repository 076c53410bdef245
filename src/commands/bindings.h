#pragma once

#include "commands/app_state.h"
#include "commands/main_view.h"
#include "commands/windows.h"

namespace velmora {

/// "Привязать...": the binding dialog in bind mode. A slot bound there shows its substituted
/// column in place of its source column and enables "Отменить привязку...". Returns whether
/// the dialog was confirmed.
bool bindSubstitutionTable(AppState& state, Windows& windows, MainView& view);

/// "Отменить привязку...": the binding dialog in unbind mode, listing the bound slots. An
/// unbound slot shows its source column again; with no slot left bound "Отменить привязку..."
/// is disabled. Returns whether the dialog was confirmed.
bool unbindSubstitutionTable(AppState& state, Windows& windows, MainView& view);

}  // namespace velmora
