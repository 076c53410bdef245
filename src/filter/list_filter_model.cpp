/*
 * Models the list dialog. ok() splits the memo with memoLines and hands the lines back either as
 * the prefix list or, through listFilterChange, as the column's list filter; on a bound column it
 * first turns the names into keys. cancel() and keyDown() only close the dialog; in list mode both
 * put the column's list back to "Все...", and only cancel() switches filtering off.
 */
#include "filter/list_filter_model.h"

#include "filter/column_expression.h"
#include "filter/dialog_captions.h"
#include "substitution/substitution_map.h"

namespace velmora {

std::vector<std::string> memoLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        // A CR is dropped only right before a found LF, so "a\r\nb\r" gives "a" and "b\r". Blank
        // lines in between count; a final empty line is not produced because the loop stops at the
        // end of the text.
        if (end > from && text[end - 1] == '\r' && end < text.size()) --end;
        lines.emplace_back(text.substr(from, end - from));
        from = next;
    }
    return lines;
}

FilterChange listFilterChange(int column, const std::vector<std::string>& values, bool reopen) {
    FilterChange change;
    change.entry = ColumnEntry{column, listExpression(column, values)};
    change.filtering = TableFiltering::Apply;
    change.reopen = reopen;
    change.refreshCount = true;
    return change;
}

ListFilterModel ListFilterModel::forColumn(int column, const SubstitutionMap* bound) {
    const bool bindable =
        column == kInNumColumn || column == kExtLineColumn || column == kPhoneNumColumn;
    // Any other column drops the slot table, so ok() never looks names up for it.
    return ListFilterModel(Mode::List, column, bindable ? bound : nullptr);
}

ListFilterModel ListFilterModel::forPrefixes(const std::vector<std::string>& prefixes) {
    ListFilterModel model(Mode::Prefix, 0, nullptr);
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        // There is no trailing line break, so memoLines gives the same list back, except that a
        // last empty prefix would be lost.
        if (i > 0) model.m_memo += '\n';
        model.m_memo += prefixes[i];
    }
    return model;
}

const char* ListFilterModel::caption() const {
    return m_mode == Mode::Prefix ? kPrefixDialogCaption : kListDialogCaption;
}

DialogOutcome ListFilterModel::ok() const {
    std::vector<std::string> lines = memoLines(m_memo);
    // Only an empty memo is refused: "\n" still yields one empty line.
    if (lines.empty()) return DialogOutcome::refuse("Список пуст!");
    if (m_mode == Mode::Prefix) {
        DialogOutcome done = DialogOutcome::closeWith({});
        done.prefixes = std::move(lines);
        return done;
    }
    if (m_bound == nullptr)
        return DialogOutcome::closeWith(listFilterChange(m_column, lines, false));
    std::vector<std::string> keys;
    for (const std::string& line : lines) {
        // Lines that have no key in the slot table are dropped without notice.
        if (auto key = m_bound->firstKeyOf(line)) keys.push_back(std::move(*key));
    }
    // "()" would hide every call without saying why.
    if (keys.empty()) {
        return DialogOutcome::refuse("Ни одно из названий не найдено в привязанной таблице!");
    }
    // The call table is closed while the slot table is read.
    return DialogOutcome::closeWith(listFilterChange(m_column, keys, true));
}

DialogOutcome ListFilterModel::cancel() const {
    FilterChange change;
    if (m_mode == Mode::List) {
        change.listToAll = m_column;
        change.filtering = TableFiltering::SwitchOff;
    }
    return DialogOutcome::closeWith(std::move(change));
}

DialogOutcome ListFilterModel::keyDown(int key) const {
    if (key != kKeyEscape) return {};
    FilterChange change;
    if (m_mode == Mode::List) change.listToAll = m_column;
    return DialogOutcome::closeWith(std::move(change));
}

}  // namespace velmora
