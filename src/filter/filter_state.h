#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/call_columns.h"

namespace velmora {

// Column numbers of the filter state: the position of the field in the call table.
inline constexpr int kDateColumn = 0;
inline constexpr int kTimeColumn = 1;
inline constexpr int kDlitColumn = 2;
inline constexpr int kInNumColumn = 3;
inline constexpr int kExtLineColumn = 4;
inline constexpr int kPhoneNumColumn = 5;
inline constexpr int kBillCodeColumn = 6;
inline constexpr int kCostColumn = 7;
inline constexpr int kDirColumn = 8;
inline constexpr int kPlaceColumn = 9;
inline constexpr int kProp1Column = 10;
inline constexpr int kProp2Column = 11;

/// Days of the week in Skip_Day, Sunday first.
inline constexpr int kWeekdays = 7;

/// A literal run of a compiled mask: its first position (from 1) and its length.
struct MaskPart {
    std::int32_t start = 0;
    std::int32_t length = 0;
    friend bool operator==(const MaskPart&, const MaskPart&) = default;
};

/// What the person has chosen to filter the calls by; all empty at start-up. Texts are cp1251.
struct FilterState {
    /// One expression per stored call column, by column number; empty = no condition.
    std::array<std::string, kFilterColumns> Col_Filter{};
    /// The combined expression last assembled.
    std::string Filter_Text;
    /// Per weekday, Sunday first: 1 hides the calls of that day while the date list is in
    /// range mode; any other value (a filter file may hold one) hides nothing.
    std::array<std::int32_t, kWeekdays> Skip_Day{};
    /// The dialled-number mask as typed, a trailing "%" included.
    std::string Mask_Text;
    /// The length a masked value must have, or -1 for any length of at least Mask_Min_Len.
    std::int32_t Mask_Len = 0;
    /// The least length a masked value may have.
    std::int32_t Mask_Min_Len = 0;
    /// The literal runs of the mask, in mask order.
    std::vector<MaskPart> Mask_Parts;
    /// The column (1 to 11) whose filter dialog is open.
    std::int32_t Cur_Column = 0;

    friend bool operator==(const FilterState&, const FilterState&) = default;
};

/// The call table's field name of a filter column ("Date" ... "Prop_2").
std::string_view filterColumnName(int column);

/// Rebuilds Filter_Text: the non-empty entries of Col_Filter in ascending column order joined
/// by "and", the own column's entry (when given) last.
void JoinColumnFilters(FilterState& state, std::optional<int> ownColumn);

}  // namespace velmora
