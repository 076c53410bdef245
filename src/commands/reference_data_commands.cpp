/*
 * Connects the phone code import and the zone table commands to the reference data. The import
 * asks for a text file and passes it on. Both the zone editor window and the text-driven zone
 * setter confirm through editorSaving, whose callback replaces the zones. The callback holds state
 * and prompts by reference, so it must not outlive them.
 */
#include "commands/reference_data_commands.h"

#include "commands/text_input.h"
#include "substitution/pair_text.h"
#include "substitution/substitution_editor_model.h"
#include "tariff/reference_data.h"

namespace velmora {

std::optional<PhoneCodeImport> importPhoneCodeTable(AppState& state, Prompts& prompts) {
    FileChoice choice;
    choice.title = "Введите название текстового файла";
    if (state.installed) choice.initialDir = state.installFolder.path(Subfolder::TelCodes);
    choice.filter = "TXT файл (.txt)|*.txt|Все файлы|*.*";
    choice.defaultExt = "txt";
    const std::optional<std::string> path = prompts.chooseOpenFile(choice);
    // An empty path is treated like a cancelled choice.
    if (!path || path->empty()) return std::nullopt;
    return importPhoneCodeFile(state.reference, *path, prompts);
}

EditorSaving editorSaving(AppState& state, Prompts& prompts) {
    // The lambda captures state and prompts by reference, so the returned EditorSaving is usable
    // only while both still exist.
    return {&today, [&state, &prompts](const std::vector<KeyValue>& pairs) {
                return replaceZones(state.reference, pairs, prompts);
            }};
}

void editZoneTable(AppState& state, Prompts& prompts, Windows& windows) {
    SubstitutionEditorModel editor(EditorMode::Zones, state.reference.zonePairs());
    windows.substitutionEditor(editor, editorSaving(state, prompts));
}

bool setZonesFromText(AppState& state, const std::string& textPath, Prompts& prompts) {
    const std::optional<std::string> text = readTextForCommand(textPath, prompts);
    // False when the text could not be read; readTextForCommand has already told the person why.
    if (!text) return false;
    // The text's pairs go through the same confirm as the editor's OK, so duplicate zones are
    // refused the same way.
    SubstitutionEditorModel editor(EditorMode::Zones, parsePairText(*text));
    return editor.confirm(prompts, editorSaving(state, prompts));
}

}  // namespace velmora
