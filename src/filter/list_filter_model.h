#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "filter/dialog_outcome.h"

namespace velmora {

class SubstitutionMap;

/// The lines of a memo's text as the memo counts them: split at line breaks (LF or CR LF),
/// where a last line left empty by a final line break does not count; no text, no lines.
std::vector<std::string> memoLines(std::string_view text);

/// The change the list dialog's OK makes for the values `values` (cp1251, a bound column's
/// names already turned back into keys) on column `column`: the column's list filter, applied
/// and counted; with `reopen` the grid shows the first visible row afterwards.
FilterChange listFilterChange(int column, const std::vector<std::string>& values, bool reopen);

/// The list dialog (TForm6). List mode: a list of values on one of the columns 3 to 11; on a
/// bound In_Num, Ext_Line or Phone_Num the names the grid shows are typed and turned back
/// into keys. Prefix mode: the editor of the long-distance and international prefix list.
class ListFilterModel {
public:
    enum class Mode { List, Prefix };

    /// List mode on column `column` (Cur_Column); `bound` is the column's slot table while
    /// the column is bound, else null (not owned).
    static ListFilterModel forColumn(int column, const SubstitutionMap* bound);
    /// Prefix mode, the memo holding the current prefixes one per line.
    static ListFilterModel forPrefixes(const std::vector<std::string>& prefixes);

    Mode mode() const { return m_mode; }
    /// "Cписок" or "Список префиксов" (UTF-8).
    const char* caption() const;
    /// The label over the memo (UTF-8).
    static constexpr const char* kHeading = "Введите список";

    /// The memo's text (cp1251, lines split by LF).
    void setMemoText(std::string text) { m_memo = std::move(text); }
    const std::string& memoText() const { return m_memo; }

    /// "OK" (Button2Click): list mode sets the column's list filter; prefix mode hands the
    /// lines back as the new prefix list.
    DialogOutcome ok() const;
    /// "Отмена" (Button1Click): prefix mode closes; list mode puts the column's list back
    /// to "Все..." and switches filtering off (every call shows, the filter state stays).
    DialogOutcome cancel() const;
    /// A key in the memo or on a button (Memo1KeyDown): Escape closes, in list mode with the
    /// column's list back to "Все..." and filtering left on; Enter is the memo's new line.
    DialogOutcome keyDown(int key) const;

private:
    ListFilterModel(Mode mode, int column, const SubstitutionMap* bound)
        : m_mode(mode), m_column(column), m_bound(bound) {}

    Mode m_mode;
    int m_column;
    const SubstitutionMap* m_bound;
    std::string m_memo;
};

}  // namespace velmora
