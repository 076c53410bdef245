#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "filter/filter_change.h"

namespace velmora {

/// Number of lists on the filter bar: ComboBox1 ... ComboBox12, list k over column k.
inline constexpr int kFilterLists = kFilterColumns;

/// Number of columns of the call grid, the substituted ones included.
inline constexpr int kGridColumns = static_cast<int>(kCallColumns.size());

/// The filter dialogs a list opens.
enum class FilterDialogKind { Date, Time, Duration, Range, List, Mask };

/// A dialog to open for a list's item: which, with which caption (UTF-8), and the column it
/// works on. The command sets Cur_Column to `curColumn` when present (not for the date list).
struct DialogRequest {
    FilterDialogKind kind = FilterDialogKind::Date;
    std::string caption;
    std::optional<int> curColumn;
    friend bool operator==(const DialogRequest&, const DialogRequest&) = default;
};

/// What picking an item does: "Все..." changes the filter at once, any other item opens a
/// dialog.
struct ListPick {
    std::optional<FilterChange> change;
    std::optional<DialogRequest> dialog;
    friend bool operator==(const ListPick&, const ListPick&) = default;
};

/// Left edge and width of a list on the bar, in pixels.
struct ListGeometry {
    int left = 0;
    int width = 0;
    friend bool operator==(const ListGeometry&, const ListGeometry&) = default;
};

/// The filter bar (Panel1): whether it is shown and the selected item of each list. The
/// record filter reads two of the selections: the date list in range mode and the phone list
/// on "Маска...".
class FilterBarModel {
public:
    /// The items of list `list` (0 = ComboBox1), "Все..." first (UTF-8).
    static const std::vector<std::string>& items(int list);
    /// The item of list `list` that opens the list dialog ("Список...", "Список номеров...");
    /// empty for a list without one.
    static std::optional<int> listDialogItem(int list);
    /// Where the list stands until the grid first reports its column widths.
    static ListGeometry designGeometry(int list);

    bool isShown() const { return m_shown; }
    /// The selected item of a list (0 = "Все...").
    int selected(int list) const;
    /// True while the date list shows "По диапазону...".
    bool dateRangeMode() const { return m_selected[kDateColumn] == 1; }
    /// True while the phone list shows "Маска...".
    bool maskInForce() const { return m_selected[kPhoneNumColumn] == 1; }

    /// The person picks item `item` of list `list`; the list shows it.
    ListPick pick(int list, int item);

    /// "Фильтрация..." while hidden: the bar shows with every list on "Все..."; the returned
    /// change empties the column filters and the mask text. The table is not touched.
    FilterChange show();
    /// "Фильтрация..." while shown: the bar hides, the lists keep their items; the returned
    /// change switches filtering off, the filter state stays.
    FilterChange hide();

    /// Sets the lists a change names (a dialog's Cancel, a file load).
    void apply(const FilterChange& change);

private:
    bool m_shown = false;
    std::array<int, kFilterLists> m_selected{};
};

/// How a grid's geometry sets the lists off from its columns: the left edge of the first
/// list when the columns start at 0, what each further list adds to its left edge, and how
/// much wider a list is than its column. The defaults are the design grid's.
struct ListOffsets {
    int firstLeft = 14;
    int perList = 1;
    int extraWidth = 1;
};

/// Where the lists go when the grid's columns have these widths (grid order: Date, Time,
/// Dlit, In_Num, Calc, Ext_Line, Ext_Line_Zam, Phone_Num, Phone_Num_Zam, Bill_Code, Cost, Dir,
/// Place, Prop_1, Prop_2): each list `extraWidth` wider than its stored column, its left
/// edge `firstLeft` plus `perList` per list before it plus the widths of the stored columns
/// before it. The substituted columns are never counted.
std::array<ListGeometry, kFilterLists> alignLists(const std::array<int, kGridColumns>& widths,
                                                  ListOffsets offsets = {});

/// The widths alignLists takes, from a grid whose hidden columns report no width: a stored
/// column hidden while its substituted column shows in its place takes that column's width.
std::array<int, kGridColumns> storedColumnWidths(std::array<int, kGridColumns> shownWidths);

}  // namespace velmora
