/*
 * Maps filter column numbers to the call table's field names and assembles Filter_Text from the
 * per-column expressions held in FilterState.
 */
#include "filter/filter_state.h"

namespace velmora {

std::string_view filterColumnName(int column) {
    for (const CallColumnDef& c : kCallColumns) {
        // Only a non-negative filterColumn can match; a column with no match gives an empty view.
        if (c.filterColumn >= 0 && c.filterColumn == column) return c.name;
    }
    return {};
}

void JoinColumnFilters(FilterState& state, std::optional<int> ownColumn) {
    std::string& joined = state.Filter_Text;
    joined.clear();
    const auto append = [&joined](const std::string& entry) {
        if (entry.empty()) return;
        if (!joined.empty()) joined += "and";
        joined += entry;
    };
    // With no ownColumn every entry joins in column order; entries "A" at 1 and "B" at 3 with
    // ownColumn 1 give "BandA", as no spaces are added here.
    for (int c = 0; c < kFilterColumns; ++c) {
        if (c != ownColumn) append(state.Col_Filter[static_cast<std::size_t>(c)]);
    }
    if (ownColumn && *ownColumn >= 0 && *ownColumn < kFilterColumns) {
        append(state.Col_Filter[static_cast<std::size_t>(*ownColumn)]);
    }
}

}  // namespace velmora
