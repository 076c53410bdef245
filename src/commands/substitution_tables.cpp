/*
 * Opens the key/value table editor in three ways: for a new table, for an existing table chosen as
 * a file, or filled from a text for the CLI. All three save with today's date and an empty second
 * EditorSaving member, unlike the zones editor. Only the existing-table path reads state, for its
 * formats.
 */
#include "commands/substitution_tables.h"

#include "commands/text_input.h"
#include "substitution/pair_text.h"
#include "substitution/substitution_editor_model.h"
#include "substitution/substitution_table.h"

namespace velmora {

void newSubstitutionTable(Windows& windows) {
    SubstitutionEditorModel editor(EditorMode::NewTable);
    windows.substitutionEditor(editor, EditorSaving{&today, {}});
}

bool editSubstitutionTable(const AppState& state, Prompts& prompts, Windows& windows) {
    FileChoice choice;
    choice.title = "Введите название таблицы";
    choice.filter = kDbfFileFilter;
    choice.defaultExt = "dbf";
    const std::optional<std::string> path = prompts.chooseOpenFile(choice);
    // An empty path counts as a cancel, like no choice.
    if (!path || path->empty()) return false;
    // A table that cannot be read throws here, before any editor opens.
    SubstitutionEditorModel editor(EditorMode::OpenTable, readTablePairs(*path, state.formats));
    windows.substitutionEditor(editor, EditorSaving{&today, {}});
    return true;
}

bool writeSubstitutionTableFromText(const std::string& textPath, Prompts& prompts) {
    const std::optional<std::string> text = readTextForCommand(textPath, prompts);
    if (!text) return false;
    // New-table mode means confirm asks for the target table through prompts.
    SubstitutionEditorModel editor(EditorMode::NewTable, parsePairText(*text));
    return editor.confirm(prompts, EditorSaving{&today, {}});
}

}  // namespace velmora
