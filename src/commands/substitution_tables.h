#pragma once

#include <string>

#include "commands/app_state.h"
#include "commands/windows.h"
#include "platform/prompts.h"

namespace velmora {

/// "Создать..." of "Вспомогательные таблицы": a new key/value table editor in new-table mode
/// with its one empty pair. Its "ОК" saves to a table the person names.
void newSubstitutionTable(Windows& windows);

/// "Редактировать...": the person chooses a table ("Введите название таблицы"); its rows (first
/// field as key, second as value, both as text) open in a new editor in open-table mode.
/// Returns false when the choice was cancelled; a table that cannot be read passes its
/// engine error on to the command runner.
bool editSubstitutionTable(const AppState& state, Prompts& prompts, Windows& windows);

/// velmora-cli write-table: the pairs of a cp1251 text of key=value lines saved by the editor's
/// "ОК", whose file choice and "Table Exists" question `prompts` answers. A text that cannot be
/// read is shown as "Файл ... не найден!". Returns whether the table was written.
bool writeSubstitutionTableFromText(const std::string& textPath, Prompts& prompts);

}  // namespace velmora
