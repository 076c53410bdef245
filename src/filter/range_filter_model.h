#pragma once

#include <string>

#include "filter/dialog_outcome.h"

namespace velmora {

class SubstitutionMap;

/// The range filter dialog (TForm5): a text range on In_Num, Ext_Line or Cost. On a bound
/// In_Num or Ext_Line the names the grid shows may be typed; OK turns them back into keys.
class RangeFilterModel {
public:
    /// `column` is Cur_Column (3, 4 or 7); `bound` the column's slot table while the column
    /// is bound, else null (not owned; Cost has no lookup and ignores it).
    RangeFilterModel(int column, const SubstitutionMap* bound);

    /// Edit1 and Edit2 (cp1251).
    void setLower(std::string text) { m_lower = std::move(text); }
    void setUpper(std::string text) { m_upper = std::move(text); }
    const std::string& lower() const { return m_lower; }
    const std::string& upper() const { return m_upper; }

    /// "OK" (Button2Click): a typed name becomes the key of the last table row showing it;
    /// the count is refreshed after a one-second pause.
    DialogOutcome ok() const;
    /// "Отмена" (Button1Click): the column's list goes back to "Все...", the filter stays.
    DialogOutcome cancel() const;
    /// A key in any control (Button2KeyDown): Enter applies the bounds exactly as typed (no
    /// lookup), with no pause and no count refresh; Escape as Cancel.
    DialogOutcome keyDown(int key) const;

private:
    DialogOutcome accept(bool viaButton) const;

    int m_column;
    const SubstitutionMap* m_bound;
    std::string m_lower;
    std::string m_upper;
};

}  // namespace velmora
