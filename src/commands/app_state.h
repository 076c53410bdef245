#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "filter/filter_bar_model.h"
#include "filter/filter_state.h"
#include "import/call_table.h"
#include "platform/install_folder.h"
#include "platform/system_formats.h"
#include "substitution/binding_slots.h"
#include "tariff/reference_data.h"
#include "templates/template_model.h"

namespace velmora {

/// The shared application state. The main window owns one for the whole run, the CLI one per
/// run; commands take it by reference. Nothing here is saved at exit.
struct AppState {
    /// False when start-up found no settings key: the installation folder is then unknown.
    bool installed = false;
    InstallFolder installFolder;
    /// The system formats found at start-up; date reading always returns to these.
    SystemFormats formats;
    /// The application's time separator: the system's, then that of the last time or
    /// duration item parsed.
    char timeSeparator = ':';
    FilterState filter;
    /// The filter bar: shown or not, and the item each of its lists shows.
    FilterBarModel filterBar;
    /// The call table of the open call database; the dates it writes come from the clock.
    CallTable callTable{SystemFormats{}, &today};
    /// The template of the open call database; absent when none is open.
    std::optional<Template> currentTemplate;
    /// The three binding slots; they belong to the run, not to a call database.
    BindingSlots bindings;
    /// The phone code and zone tables, the prefix list, the phone code cache and the local
    /// call cost. Empty, with no paths known, when start-up found no settings key; empty
    /// lists and closed tables when the prefix file could not be read.
    ReferenceData reference{SystemFormats{}, &today};
    /// Folder of the "LogFile" alias under which call tables are opened; absent before
    /// start-up registered it.
    std::optional<std::string> logFileAlias;
    /// The call count label of the main window.
    std::string callCountLabel = "0 Звонков";
};

}  // namespace velmora
