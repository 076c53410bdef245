#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "filter/filter_state.h"

namespace velmora {

class Table;

/// What happens to the call table's filtering when a change is applied.
enum class TableFiltering {
    /// Neither the expression nor the switch changes.
    Unchanged,
    /// Filtering off: every call shows; the expression and the count label stay.
    SwitchOff,
    /// The expression becomes Filter_Text and filtering is switched on (ApplyFilterText).
    Apply,
};

/// A column's new Col_Filter entry; Filter_Text is then joined with that column last.
struct ColumnEntry {
    int column = 0;
    std::string expression;
    friend bool operator==(const ColumnEntry&, const ColumnEntry&) = default;
};

/// What an event of the filter bar, a filter dialog or a file load does: to the filter state
/// (applyFilterChange), to the filter bar's lists (FilterBarModel::apply) and to the call
/// table (the command, with ApplyFilterText). Whatever is absent or false stays as it is.
struct FilterChange {
    // --- Filter state, in the order applied ---
    /// Showing the bar: every Col_Filter entry, Filter_Text and Mask_Text emptied.
    bool clearAll = false;
    /// A file load: all twelve entries, joined with no own column.
    std::optional<std::array<std::string, kFilterColumns>> allEntries;
    /// One column's new entry, joined with that column last.
    std::optional<ColumnEntry> entry;
    /// "Все..." on the phone list: Mask_Text emptied (the compiled mask stays).
    bool clearMask = false;
    /// The date dialog's weekday boxes or a file's lines 13 to 19.
    std::optional<std::array<std::int32_t, kWeekdays>> skipDays;
    /// A new Mask_Text, compiled.
    std::optional<std::string> mask;

    // --- Call table ---
    TableFiltering filtering = TableFiltering::Unchanged;
    /// The table is closed before the new expression is set and opened after: the grid shows
    /// the first visible row.
    bool reopen = false;
    /// The one-second pause of the range dialog's OK before the count is refreshed.
    bool waitOneSecond = false;
    /// The call count label shows the new count (RefreshCallCount).
    bool refreshCount = false;

    // --- Filter bar ---
    /// The list of this column goes back to "Все..." (a dialog's Cancel or Escape).
    std::optional<int> listToAll;
    /// The date list shows "По диапазону..." (a file with a date range).
    bool dateListToRange = false;
    /// The phone list shows "Маска..." (a file with a mask).
    bool phoneListToMask = false;

    friend bool operator==(const FilterChange&, const FilterChange&) = default;
};

/// Applies the filter-state part of a change.
void applyFilterChange(FilterState& state, const FilterChange& change);

/// ApplyFilterText: switches the table's filtering off, sets its expression to `filterText`
/// and switches filtering on; with `reopen`, closes the table before and opens it again
/// (in the mode it had) after. A malformed expression throws EngineError and changes
/// nothing: the table stays open with its previous expression and filtering.
void ApplyFilterText(Table& table, std::string_view filterText, bool reopen);

}  // namespace velmora
