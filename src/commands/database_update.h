#pragma once

#include "commands/app_state.h"
#include "commands/main_view.h"
#include "platform/prompts.h"

namespace velmora {

/// How "Обновить..." or "Обновить из..." ended. Whatever the end, the call table is open for
/// reading and shown afterwards, and the progress bar is back at 0.
enum class UpdateOutcome {
    Updated,  ///< every complete new record of the log was read into the table
    NothingNew,  ///< "Файл лога не обновлялся!": the log has not grown since the last update
    EndedEarly,  ///< stopped at a record it could not take (a format or conversion error): the
                 ///< calls before it are stored and an update resumes at that record
    Stopped,     ///< refused, cancelled or failed: the table and its companion file claim
                 ///< no call of this run
};

/// "Обновить...": reads the new part of the open database's own log, from the offset its
/// companion file stores (or from the start of a log that was replaced), into the call table
/// through the current template, and moves the companion file on. A journal beside the table
/// keeps an interrupted run from losing a call or storing one twice (import/update_journal.h).
/// A conversion or engine error is thrown on to the command runner once the table is shown
/// again.
UpdateOutcome updateDatabase(AppState& state, Prompts& prompts, MainView& view);

/// "Обновить из...": reads the whole log the person chooses into the open call table through
/// the current template; the companion file is not touched. An interrupted run is undone,
/// so that running it again stores each call once.
UpdateOutcome updateDatabaseFrom(AppState& state, Prompts& prompts, MainView& view);

}  // namespace velmora
