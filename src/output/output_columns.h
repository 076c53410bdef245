#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace velmora {

/// The twelve stored call columns that the report prints and the CSV export writes, in the
/// call table's field order (`Cost` before `Dir`).
enum class OutputColumn : int {
    Date,
    Time,
    Dlit,
    In_Num,
    Ext_Line,
    Phone_Num,
    Bill_Code,
    Cost,
    Dir,
    Place,
    Prop_1,
    Prop_2,
};

/// Number of output columns.
inline constexpr std::size_t kOutputColumnCount = 12;

/// The output columns in order.
const std::array<OutputColumn, kOutputColumnCount>& outputColumns();

/// Bound flags of the three binding slots (In_Num, Ext_Line, Phone_Num).
using BoundFlags = std::array<bool, 3>;

/// The call table's stored field of a column ("Date", ..., "Prop_2").
std::string_view storedColumnName(OutputColumn column);

/// The call table column the report shows for a column: the substituted column of a bound
/// slot (`Calc`, `Ext_Line_Zam`, `Phone_Num_Zam`), the stored one otherwise.
std::string_view reportColumnName(OutputColumn column, const BoundFlags& bound);

}  // namespace velmora
