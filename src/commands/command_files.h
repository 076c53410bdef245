#pragma once

// What the call database commands share about the files they read: reading a file whole
// with the system's messages, the log choice and its first checks, and the files of a call
// table that a log must never be.

#include <optional>
#include <string>
#include <vector>

#include "commands/app_state.h"
#include "import/log_file.h"
#include "platform/prompts.h"

namespace velmora {

/// Reads a file a command needs whole. Shows `notFound` with `caption` when it cannot be
/// opened and "Невозможно выделить память!" when its bytes do not fit in memory; empty then.
std::optional<std::string> readForCommand(const std::string& path, Prompts& prompts,
                                          const std::string& notFound, const char* caption);

/// The choice of a log to read into a call table ("Создать...", "Обновить из...").
FileChoice logChoice(const AppState& state);

/// Opens a chosen log; says "Невозможно открыть файл!" when it cannot be opened and
/// "Выбранный файл пуст!" when it has fewer than 5 bytes, and is empty then.
std::optional<OpenLog> openChosenLog(const std::string& path, Prompts& prompts);

/// The files of a call table: what a command that creates it or adds to it may write (the
/// table, its index, companion file and journal, and their temporary files).
std::vector<std::string> tableFiles(const std::string& tablePath);

/// Says so and returns true when the table's name has the extension of one of its own
/// files (".prm", ".mdx", ".jrn"), which a command on it would write over the table.
bool refuseTableName(const std::string& tablePath, Prompts& prompts);

/// Says so and returns true when one of the table's files is `input` (`what` names it: the
/// log, the template), which a command on the table would overwrite.
bool refuseTableFileAsInput(const std::string& tablePath, const std::string& input,
                            const char* what, Prompts& prompts);

}  // namespace velmora
