#pragma once

// The columns of the call table, once for everything that stores, shows or filters calls:
// the table's fields, the grid's columns, the filter bar's lists and the target columns of
// template parameters are all derived from kCallColumns.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace velmora {

/// The twelve stored columns of a call row, numbered as a parameter's target column
/// (`Dir` at 7 before `Cost` at 8, unlike the call table's field order).
enum class CallColumn : int {
    Date,
    Time,
    Dlit,
    In_Num,
    Ext_Line,
    Phone_Num,
    Bill_Code,
    Dir,
    Cost,
    Place,
    Prop_1,
    Prop_2,
};

/// Number of stored columns a call row fills.
inline constexpr std::size_t callColumnCount = 12;

/// How the grid lays out one column, in pixels.
struct GridLayout {
    /// The column's title (UTF-8).
    std::string_view title;
    int width;
    /// 0: no limit.
    int minWidth;
    /// 0: no limit.
    int maxWidth;
    /// Whether the column is shown from the start.
    bool shown;
};

/// One column of the call table: how it is stored, shown and filtered.
struct CallColumnDef {
    /// The field's or the computed column's name.
    std::string_view name;
    /// Position among the table file's fields (0-based); -1 for a column only computed.
    int field;
    /// Bytes of the stored text, or of the computed text; 8 for the date.
    int width;
    /// The one date field; every other column is text.
    bool date;
    /// A substituted column names the column whose text it replaces while its slot is bound.
    std::string_view substitutes;
    GridLayout grid;
    /// The filter bar's list over the column, numbered from 0 as the filter state numbers the
    /// columns (the field's position); -1 for a column without a list.
    int filterColumn;
    /// The target column of the template parameters that fill it.
    std::optional<CallColumn> target;
};

/// The call table's columns in the grid's order: the thirteen stored fields (`Calc` stored
/// and never written, then shown computed in its place) and the two columns only computed.
inline constexpr std::array<CallColumnDef, 15> kCallColumns = {{
    // name, field, width, date, substitutes,
    //   {title, width, min, max, shown}, filter list, parameter target
    {"Date", 0, 8, true, "", {"Дата", 60, 60, 80, true}, 0, CallColumn::Date},
    {"Time", 1, 11, false, "", {"Время", 50, 50, 60, true}, 1, CallColumn::Time},
    {"Dlit", 2, 11, false, "", {"Длит.", 50, 50, 60, true}, 2, CallColumn::Dlit},
    {"In_Num", 3, 20, false, "", {"Внутренний номер", 99, 99, 110, true}, 3, CallColumn::In_Num},
    {"Calc", 12, 20, false, "In_Num", {"Внутренний номер", 0, 0, 0, false}, -1, std::nullopt},
    {"Ext_Line", 4, 20, false, "", {"Внешняя линия", 84, 84, 100, true}, 4, CallColumn::Ext_Line},
    {"Ext_Line_Zam",
     -1,
     20,
     false,
     "Ext_Line",
     {"Внешняя линия", 0, 0, 0, false},
     -1,
     std::nullopt},
    {"Phone_Num",
     5,
     40,
     false,
     "",
     {"Телефонный номер", 105, 105, 115, true},
     5,
     CallColumn::Phone_Num},
    {"Phone_Num_Zam",
     -1,
     20,
     false,
     "Phone_Num",
     {"Телефонный номер", 0, 0, 0, false},
     -1,
     std::nullopt},
    {"Bill_Code", 6, 20, false, "", {"Код счета", 55, 55, 80, true}, 6, CallColumn::Bill_Code},
    {"Cost", 7, 20, false, "", {"Стоимость", 60, 60, 80, true}, 7, CallColumn::Cost},
    {"Dir", 8, 20, false, "", {"Направление", 73, 73, 84, true}, 8, CallColumn::Dir},
    {"Place", 9, 20, false, "", {"Местоположение", 93, 93, 105, true}, 9, CallColumn::Place},
    {"Prop_1", 10, 20, false, "", {"Свойство №1", 72, 71, 85, true}, 10, CallColumn::Prop_1},
    {"Prop_2", 11, 20, false, "", {"Свойство №2", 72, 72, 85, true}, 11, CallColumn::Prop_2},
}};

/// Number of fields the call table file stores.
inline constexpr int kCallTableFields = [] {
    int n = 0;
    for (const CallColumnDef& c : kCallColumns) n += c.field >= 0;
    return n;
}();

/// Number of filter bar lists, one over each stored column but `Calc`; the filter state keeps
/// one entry per list.
inline constexpr int kFilterColumns = [] {
    int n = 0;
    for (const CallColumnDef& c : kCallColumns) n += c.filterColumn >= 0;
    return n;
}();

/// The column a template parameter's target fills.
constexpr const CallColumnDef& callColumnOf(CallColumn target) {
    for (const CallColumnDef& c : kCallColumns) {
        if (c.target == target) return c;
    }
    return kCallColumns[0];  // not reached: every target has its column
}

/// The call table's field name of a column ("Date", "Time", ..., "Prop_2").
constexpr std::string_view callColumnName(CallColumn column) { return callColumnOf(column).name; }

}  // namespace velmora
