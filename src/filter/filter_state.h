#pragma once

#include <array>
#include <string>
#include <vector>

#include "import/call_columns.h"

namespace velmora {

/// What the person has chosen to filter the calls by; all empty at start-up.
struct FilterState {
    /// One expression per stored call column, in the call table's field order.
    std::array<std::string, kFilterColumns> Col_Filter{};
    /// The combined expression applied to the call table.
    std::string Filter_Text;
    /// Weekdays filtered out, Sunday first.
    std::array<bool, 7> Skip_Day{};
    /// The dialled-number mask as typed, and what is derived from it.
    std::string Mask_Text;
    int Mask_Len = 0;
    int Mask_Min_Len = 0;
    std::vector<std::string> Mask_Parts;
    /// The column whose filter dialog is open.
    int Cur_Column = 0;
};

}  // namespace velmora
