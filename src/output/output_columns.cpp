#include "output/output_columns.h"

namespace velmora {
namespace {

constexpr std::array<std::string_view, kOutputColumnCount> kStoredNames = {
    "Date",      "Time", "Dlit", "In_Num", "Ext_Line", "Phone_Num",
    "Bill_Code", "Cost", "Dir",  "Place",  "Prop_1",   "Prop_2"};

struct Slot {
    OutputColumn source;
    std::string_view substituted;
};
constexpr std::array<Slot, 3> kSlots = {{{OutputColumn::In_Num, "Calc"},
                                         {OutputColumn::Ext_Line, "Ext_Line_Zam"},
                                         {OutputColumn::Phone_Num, "Phone_Num_Zam"}}};

}  // namespace

const std::array<OutputColumn, kOutputColumnCount>& outputColumns() {
    static const std::array<OutputColumn, kOutputColumnCount> columns = [] {
        std::array<OutputColumn, kOutputColumnCount> c{};
        for (std::size_t i = 0; i < c.size(); ++i) c[i] = static_cast<OutputColumn>(i);
        return c;
    }();
    return columns;
}

std::string_view storedColumnName(OutputColumn column) {
    return kStoredNames[static_cast<std::size_t>(column)];
}

std::string_view reportColumnName(OutputColumn column, const BoundFlags& bound) {
    for (std::size_t slot = 0; slot < kSlots.size(); ++slot) {
        if (kSlots[slot].source == column && bound[slot]) return kSlots[slot].substituted;
    }
    return storedColumnName(column);
}

}  // namespace velmora
