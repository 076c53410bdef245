#pragma once

#include <string>

#include "commands/app_state.h"
#include "commands/main_view.h"
#include "platform/prompts.h"

namespace velmora {

/// "Сохранить параметры фильтрации..." (N18Click): writes the column filters, the weekday
/// flags and the mask to a filter file the person names in the Filters folder. Returns
/// whether the file was written; a refusal or failure is said in a message.
bool saveFilterParameters(const AppState& state, Prompts& prompts);

/// "Загрузить параметры фильтрации..." (N19Click): the person picks a filter file in the
/// Filters folder and it is loaded (loadFilterFile). Returns whether one was loaded.
bool loadFilterParameters(AppState& state, MainView& view, Prompts& prompts);

/// Loads the filter file at `path` into the filter state, the bar's lists and the call table
/// as "Загрузить параметры фильтрации..." does; the count label is left as it was. A file
/// that cannot be read or is damaged is refused with a message and changes nothing. Returns
/// whether it was loaded.
bool loadFilterFile(AppState& state, MainView& view, Prompts& prompts, const std::string& path);

/// The filter of the commands that take a saved filter (velmora-cli ... --filter F.ftr): a
/// fresh filter state with the bar shown, then the file loaded by loadFilterFile. Returns
/// whether it was loaded; when not, the message has been shown.
bool applySavedFilter(AppState& state, MainView& view, Prompts& prompts, const std::string& path);

}  // namespace velmora
