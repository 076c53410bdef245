#include "import/call_row.h"

namespace velmora {

std::string_view callColumnName(CallColumn column) {
    static constexpr std::array<std::string_view, callColumnCount> names = {
        "Date",      "Time", "Dlit", "In_Num", "Ext_Line", "Phone_Num",
        "Bill_Code", "Dir",  "Cost", "Place",  "Prop_1",   "Prop_2"};
    return names[static_cast<std::size_t>(column)];
}

int callColumnWidth(CallColumn column) {
    switch (column) {
        case CallColumn::Date:
            return 0;
        case CallColumn::Time:
        case CallColumn::Dlit:
            return 11;
        case CallColumn::Phone_Num:
            return 40;
        default:
            return 20;
    }
}

StoredCallRow::StoredCallRow(const CallRow& row) : date(row.date) {
    for (std::size_t i = 0; i < callColumnCount; ++i) texts[i] = std::string(row.texts[i]);
}

}  // namespace velmora
