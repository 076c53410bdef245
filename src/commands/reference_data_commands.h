#pragma once

#include <optional>
#include <string>

#include "commands/app_state.h"
#include "commands/windows.h"
#include "platform/prompts.h"
#include "substitution/substitution_editor_model.h"
#include "tariff/phone_code_import.h"

namespace velmora {

/// "Импорт таблицы телефонных кодов...": the person chooses a text file ("Введите название
/// текстового файла"); its lines replace the phone code table, the progress bar follows the
/// lines and the phone code cache is rebuilt. Empty when the choice was cancelled or the file
/// could not be read (after a message); an error writing the table passes on to the command
/// runner, with the old table and cache kept.
std::optional<PhoneCodeImport> importPhoneCodeTable(AppState& state, Prompts& prompts);

/// What an editor opened by a command saves with: today's date, and the zones-mode
/// confirmation that re-creates the zone table of `state` with the pairs, reopens the phone
/// code table and rebuilds the cache (duplicate zones refused through `prompts`).
EditorSaving editorSaving(AppState& state, Prompts& prompts);

/// "Таблица зон и коофициентов...": the zone table's rows in record order in a new editor in
/// zones mode; its "ОК" rewrites the zone table (see editorSaving).
void editZoneTable(AppState& state, Prompts& prompts, Windows& windows);

/// velmora-cli set-zones: the pairs of a cp1251 text of key=value lines confirmed as the zones
/// editor confirms them. Returns whether the zone table was rewritten.
bool setZonesFromText(AppState& state, const std::string& textPath, Prompts& prompts);

}  // namespace velmora
