#pragma once

#include "commands/app_state.h"
#include "commands/main_view.h"
#include "platform/prompts.h"

namespace velmora {

/// How "Создать..." ended.
enum class CreateOutcome {
    Complete,         ///< rows imported, database open, companion file written
    NoCompanionFile,  ///< as Complete, but the companion file could not be written
    EndedEarly,       ///< the import stopped at a record it could not take: the rows before
                      ///< it are kept, the database is open, the companion file resumes there
    Stopped,          ///< cancelled, refused or failed before a row was written: no table
                      ///< was created or changed
};

/// "Создать...": the person names a new call table, chooses a template and a log; the log is
/// imported through the template and the companion file is written beside the table.
/// Nothing is written before the template is read and the log opened, and the table is made
/// or changed only when the first call is stored. An import that ends early keeps the rows
/// stored, writes the companion file at the record that stopped it and opens the database,
/// then reports the end: a format message, or the conversion or engine error, thrown on to
/// the command runner.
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
