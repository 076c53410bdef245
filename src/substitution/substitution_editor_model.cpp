/*
 * Keeps the editor's pairs as cp1251 lines "key=value" and turns grid actions into edits of them;
 * every read splits a line at its first "=" through splitPairLine. The selected row, the delete
 * flag and the outcome are state shared by add, remove and confirm. The grid has at least one row:
 * once every line is deleted a blank row remains, and typing into it recreates a line through
 * lineOf.
 */
#include "substitution/substitution_editor_model.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/codepage.h"
#include "platform/error.h"
#include "substitution/pair_text.h"
#include "substitution/substitution_table.h"

namespace velmora {

// The single "=" line is the empty pair a fresh editor starts with; only a new table starts with
// "Удалить..." disabled.
SubstitutionEditorModel::SubstitutionEditorModel(EditorMode mode)
    : m_mode(mode), m_lines{"="}, m_deleteEnabled(mode != EditorMode::NewTable) {}

SubstitutionEditorModel::SubstitutionEditorModel(EditorMode mode, const std::vector<KeyValue>& rows)
    : SubstitutionEditorModel(mode) {
    // An empty list keeps the delegated "=" line rather than leaving the editor without pairs.
    if (rows.empty()) return;
    m_lines.clear();
    m_lines.reserve(rows.size());
    for (const KeyValue& row : rows) m_lines.push_back(pairLine(row));
}

const char* SubstitutionEditorModel::caption() const {
    switch (m_mode) {
        case EditorMode::NewTable:
            return "Создание таблицы";
        case EditorMode::OpenTable:
            return "Редактирование таблицы";
        case EditorMode::Zones:
            return "Редактирование таблицы зон";
    }
    return "";
}

const char* SubstitutionEditorModel::keyTitle() const {
    return m_mode == EditorMode::Zones ? "Номер зоны" : "Заменяемая строка";
}

const char* SubstitutionEditorModel::valueTitle() const {
    return m_mode == EditorMode::Zones ? "Коофициент" : "Заменяющая строка";
}

SubstitutionEditorView SubstitutionEditorModel::view() const {
    SubstitutionEditorView v;
    v.caption = caption();
    v.keyTitle = keyTitle();
    v.valueTitle = valueTitle();
    // rowCount() is at least 1 and key()/value() give empty text past the lines, so an editor
    // without lines still shows one blank row.
    for (int row = 1; row <= rowCount(); ++row)
        v.rows.push_back({cp1251ToUtf8(key(row)), cp1251ToUtf8(value(row))});
    v.selectedRow = m_selected;
    v.deleteEnabled = m_deleteEnabled;
    v.outcome = m_outcome;
    return v;
}

std::vector<KeyValue> SubstitutionEditorModel::pairs() const {
    std::vector<KeyValue> out;
    out.reserve(m_lines.size());
    for (const std::string& line : m_lines) out.push_back(splitPairLine(line));
    return out;
}

int SubstitutionEditorModel::rowCount() const {
    return std::max(1, static_cast<int>(m_lines.size()));
}

std::string SubstitutionEditorModel::key(int row) const {
    if (row < 1 || row > static_cast<int>(m_lines.size())) return {};
    return splitPairLine(m_lines[static_cast<std::size_t>(row - 1)]).key;
}

std::string SubstitutionEditorModel::value(int row) const {
    if (row < 1 || row > static_cast<int>(m_lines.size())) return {};
    return splitPairLine(m_lines[static_cast<std::size_t>(row - 1)]).value;
}

void SubstitutionEditorModel::selectRow(int row) { m_selected = std::clamp(row, 1, rowCount()); }

void SubstitutionEditorModel::add() {
    if (m_lines.empty()) return;
    // An empty selected pair is reused instead of stacking another; with lines {"a=b"} and row 1
    // selected, "=" is appended and row 2 selected.
    if (m_lines[static_cast<std::size_t>(m_selected - 1)] != "=") {
        m_lines.emplace_back("=");
        m_selected = static_cast<int>(m_lines.size());
    }
    m_deleteEnabled = true;
}

void SubstitutionEditorModel::remove() {
    if (!m_deleteEnabled) return;
    // Checked before the erase: deleting the only grid row disables the button, even when that row
    // is the blank one with no line behind it.
    if (rowCount() == 1 && m_selected == 1) m_deleteEnabled = false;
    if (m_lines.empty()) return;
    const int row = m_selected;
    if (row == static_cast<int>(m_lines.size()) && m_lines.size() > 1) m_selected = row - 1;
    m_lines.erase(m_lines.begin() + (row - 1));
}

std::string& SubstitutionEditorModel::lineOf(int row) {
    // Callers check row against rowCount(), so an empty editor is asked only for row 1, whose "="
    // line is created here.
    if (m_lines.empty() && row == 1) m_lines.emplace_back("=");
    return m_lines.at(static_cast<std::size_t>(row - 1));
}

bool SubstitutionEditorModel::setKey(int row, std::string_view key, Prompts& prompts) {
    if (row < 1 || row > rowCount()) return false;
    // The key is what the line shows before its first "=" once the typed text is in it.
    const std::string line = std::string(key) + "=" + value(row);
    const std::string shown = splitPairLine(line).key;
    for (int other = 1; other <= static_cast<int>(m_lines.size()); ++other) {
        // Keys compare as storedText() keeps them, so "ab " and "ab" clash.
        if (other == row || storedText(this->key(other)) != storedText(shown)) continue;
        prompts.message("Ключ \"" + cp1251ToUtf8(shown) + "\" уже есть в строке " +
                            std::to_string(other) + ". Ключи таблицы не должны повторяться.",
                        "Сообщение");
        return false;
    }
    lineOf(row) = line;
    return true;
}

void SubstitutionEditorModel::setValue(int row, std::string_view value) {
    if (row < 1 || row > rowCount()) return;
    std::string& line = lineOf(row);
    // Only the part after the first "=" changes, so the key is kept and a typed value may itself
    // contain "=".
    line = splitPairLine(line).key + "=" + std::string(value);
}

bool SubstitutionEditorModel::isEmptyTable() const {
    return m_lines.empty() || (m_lines.size() == 1 && m_lines.front() == "=");
}

bool SubstitutionEditorModel::confirm(Prompts& prompts, const EditorSaving& saving) {
    return confirm(prompts, saving.today, saving.writeZones);
}

bool SubstitutionEditorModel::confirm(Prompts& prompts, const TodayFn& today,
                                      const ZonesWriter& writeZones) {
    const bool closes = save(prompts, today, writeZones);
    if (closes) m_outcome = EditorOutcome::Saved;
    return closes;
}

bool SubstitutionEditorModel::save(Prompts& prompts, const TodayFn& today,
                                   const ZonesWriter& writeZones) {
    if (isEmptyTable()) {
        prompts.message("Таблица пуста!", "Сообщение");
        return false;
    }
    try {
        // Without a writer, zones mode refuses silently; the writer's own false also keeps the
        // editor open.
        if (m_mode == EditorMode::Zones) return writeZones && writeZones(pairs());

        FileChoice choice;
        choice.title = "Введите имя создаваемой таблицы";
        choice.filter = kDbfFileFilter;
        choice.defaultExt = "dbf";
        choice.overwritePrompt = true;
        const std::optional<std::string> path = prompts.chooseSaveFile(choice);
        if (!path || path->empty()) return false;

        PairWrite mode = PairWrite::Replace;
        std::error_code ec;
        // A failure to check existence leaves ec set and counts as no file, so the table is
        // replaced without asking.
        if (std::filesystem::exists(*path, ec)) {
            const Answer answer = prompts.message("Перезаписать таблицу " + *path + "?",
                                                  "Table Exists", Buttons::YesNo);
            if (answer == Answer::No) {
                // "No" keeps the existing rows and appends the pairs after them.
                mode = PairWrite::Append;
            } else if (answer != Answer::Yes) {
                return false;  // the question was closed without an answer
            }
        }
        writePairs(*path, pairs(), mode, today);
        return true;
    } catch (const Error& e) {
        prompts.showError(e.what());
        return false;
    }
}

}  // namespace velmora
