#pragma once

#include "commands/app_state.h"
#include "commands/main_view.h"
#include "platform/prompts.h"

namespace velmora {

/// How "Создать..." ended.
enum class CreateOutcome {
    Complete,         ///< rows imported, database open, companion file written
    NoCompanionFile,  ///< as Complete, but the companion file could not be written
    Stopped,          ///< cancelled, refused or failed before the import completed
};

/// "Создать...": the person names a new call table, chooses a template and a log; the log is
/// imported through the template and the companion file is written beside the table.
/// Errors of the engine or of conversions pass on to the command runner; the rows imported
/// before them stay in the table.
CreateOutcome createDatabase(AppState& state, Prompts& prompts, MainView& view);

/// "Открыть...": opens a call table read-only with the template of its companion file.
/// Returns whether a database was opened.
bool openDatabase(AppState& state, Prompts& prompts, MainView& view);

/// "Открыть..." once the table is chosen: opens the call table at `tablePath` (a full path)
/// with its messages, as the command does. `velmora TABLE` opens its table through here.
bool openDatabaseFile(AppState& state, Prompts& prompts, MainView& view,
                      const std::string& tablePath);

/// "Закрыть...": closes the call table and discards the current template.
void closeDatabase(AppState& state, MainView& view);

}  // namespace velmora
