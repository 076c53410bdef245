#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/date_time.h"
#include "platform/prompts.h"
#include "substitution/substitution_map.h"

namespace velmora {

/// What the key/value table editor is editing; fixed by the command that opens it.
enum class EditorMode {
    /// "Создать...": a new substitution table.
    NewTable,
    /// "Редактировать...": the rows of a chosen table, saved to a file chosen on "ОК".
    OpenTable,
    /// "Таблица зон и коофициентов...": the zone table, rewritten in place on "ОК".
    Zones,
};

/// The zones-mode confirmation: rewrites the zone table with the pairs and says whether it did
/// (the editor then closes). Throws Error when the table cannot be written.
using ZonesWriter = std::function<bool(const std::vector<KeyValue>& pairs)>;

/// What the editor's "ОК" writes with: the date the written tables carry, and in zones mode
/// the zone table's confirmation.
struct EditorSaving {
    TodayFn today;
    ZonesWriter writeZones;
};

/// How the editor ended; Open while it is at work.
enum class EditorOutcome { Open, Saved, Cancelled };

/// Everything the editor window shows (texts UTF-8).
struct SubstitutionEditorView {
    std::string caption;
    std::string keyTitle;
    std::string valueTitle;
    /// One entry per grid row: the key and value it shows.
    std::vector<KeyValue> rows;
    /// The current grid row, from 1.
    int selectedRow = 1;
    bool deleteEnabled = false;  ///< Button2 "Удалить..."
    EditorOutcome outcome = EditorOutcome::Open;
    friend bool operator==(const SubstitutionEditorView&, const SubstitutionEditorView&) = default;
};

/// The rules of the key/value table editor `TForm9`: its pairs (each held as one line, the
/// key, "=", the value), the selected grid row, "Добавить...", "Удалить...", keys kept
/// unique as they are typed, and the confirmation. Rows are numbered from 1; texts are cp1251.
class SubstitutionEditorModel {
public:
    using ZonesWriter = velmora::ZonesWriter;

    /// A new editor with its one empty pair.
    explicit SubstitutionEditorModel(EditorMode mode);
    /// An editor holding `rows` in order; no rows leave its one empty pair.
    SubstitutionEditorModel(EditorMode mode, const std::vector<KeyValue>& rows);

    EditorMode mode() const { return m_mode; }
    /// What the window shows now.
    SubstitutionEditorView view() const;
    /// How the editor ended; Open while it is at work.
    EditorOutcome outcome() const { return m_outcome; }
    /// "Создание таблицы", "Редактирование таблицы" or "Редактирование таблицы зон".
    const char* caption() const;
    /// Title of the key column: "Заменяемая строка", or "Номер зоны" in zones mode.
    const char* keyTitle() const;
    /// Title of the value column: "Заменяющая строка", or "Коофициент" in zones mode.
    const char* valueTitle() const;
    /// Whether "Удалить..." is enabled.
    bool deleteEnabled() const { return m_deleteEnabled; }

    /// The pairs as lines, in order.
    const std::vector<std::string>& lines() const { return m_lines; }
    /// The pairs split at each line's first "=".
    std::vector<KeyValue> pairs() const;
    /// Rows the grid shows: one per pair, and one blank row to type into when there is none.
    int rowCount() const;
    /// The key shown in a row (before the line's first "=").
    std::string key(int row) const;
    /// The value shown in a row (after the line's first "=").
    std::string value(int row) const;

    /// The remembered selected row: 1 at opening, then the grid's current row.
    int selectedRow() const { return m_selected; }
    /// The grid's current row changed.
    void selectRow(int row);

    /// "Добавить...": makes room for a new pair (an empty selected row stays that room,
    /// otherwise an empty pair is appended and selected) and enables "Удалить...". Nothing
    /// happens while the editor holds no pair.
    void add();
    /// "Удалить...": deletes the selected row's pair; deleting the last row selects the row
    /// above it. Deleting from a grid of one row disables "Удалить...". Nothing happens while
    /// "Удалить..." is disabled.
    void remove();

    /// A key typed into a row. Refused, with a message, when another row holds that key (as it
    /// would be stored: at most 40 characters, trailing blanks cut); the row then keeps its
    /// key. Typing into the blank row of an empty editor makes a pair.
    bool setKey(int row, std::string_view key, Prompts& prompts);
    /// A value typed into a row.
    void setValue(int row, std::string_view value);

    /// "ОК". Refuses an empty table. Zones mode hands the pairs to `writeZones`; the other
    /// modes ask for a file (an existing one is replaced after "Yes", appended to after "No")
    /// and write the pairs there, dated by `today`. Errors are shown and keep the editor open.
    /// Returns whether the editor closes; it is then Saved.
    bool confirm(Prompts& prompts, const TodayFn& today, const ZonesWriter& writeZones = {});
    /// "ОК" with what `saving` holds.
    bool confirm(Prompts& prompts, const EditorSaving& saving);
    /// "Отмена" or the window's close box: nothing is written.
    void cancel() { m_outcome = EditorOutcome::Cancelled; }

private:
    bool save(Prompts& prompts, const TodayFn& today, const ZonesWriter& writeZones);
    bool isEmptyTable() const;
    std::string& lineOf(int row);

    EditorMode m_mode;
    std::vector<std::string> m_lines;
    int m_selected = 1;
    bool m_deleteEnabled;
    EditorOutcome m_outcome = EditorOutcome::Open;
};

}  // namespace velmora
