#include "filter/filter_state.h"

namespace velmora {

std::string_view filterColumnName(int column) {
    static constexpr std::array<std::string_view, kFilterColumns> kNames = {
        "Date",      "Time", "Dlit", "In_Num", "Ext_Line", "Phone_Num",
        "Bill_Code", "Cost", "Dir",  "Place",  "Prop_1",   "Prop_2"};
    if (column < 0 || column >= kFilterColumns) return {};
    return kNames[static_cast<std::size_t>(column)];
}

void JoinColumnFilters(FilterState& state, std::optional<int> ownColumn) {
    std::string& joined = state.Filter_Text;
    joined.clear();
    const auto append = [&joined](const std::string& entry) {
        if (entry.empty()) return;
        if (!joined.empty()) joined += "and";
        joined += entry;
    };
    for (int c = 0; c < kFilterColumns; ++c) {
        if (c != ownColumn) append(state.Col_Filter[static_cast<std::size_t>(c)]);
    }
    if (ownColumn && *ownColumn >= 0 && *ownColumn < kFilterColumns) {
        append(state.Col_Filter[static_cast<std::size_t>(*ownColumn)]);
    }
}

}  // namespace velmora
