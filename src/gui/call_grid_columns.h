#pragma once

#include <array>

namespace velmora {

/// One column of the call grid: the call table field it shows and how it is laid out.
struct GridColumn {
    const char* field;
    const char* title;
    int width;
    int minWidth;  ///< 0: no limit
    int maxWidth;  ///< 0: no limit
    bool visible;
};

/// The fifteen grid columns in display order; the hidden ones show substituted values.
inline constexpr std::array<GridColumn, 15> kGridColumns = {{
    {"Date", "Дата", 60, 60, 80, true},
    {"Time", "Время", 50, 50, 60, true},
    {"Dlit", "Длит.", 50, 50, 60, true},
    {"In_Num", "Внутренний номер", 99, 99, 110, true},
    {"Calc", "Внутренний номер", 0, 0, 0, false},
    {"Ext_Line", "Внешняя линия", 84, 84, 100, true},
    {"Ext_Line_Zam", "Внешняя линия", 0, 0, 0, false},
    {"Phone_Num", "Телефонный номер", 105, 105, 115, true},
    {"Phone_Num_Zam", "Телефонный номер", 0, 0, 0, false},
    {"Bill_Code", "Код счета", 55, 55, 80, true},
    {"Cost", "Стоимость", 60, 60, 80, true},
    {"Dir", "Направление", 73, 73, 84, true},
    {"Place", "Местоположение", 93, 93, 105, true},
    {"Prop_1", "Свойство №1", 72, 71, 85, true},
    {"Prop_2", "Свойство №2", 72, 72, 85, true},
}};

}  // namespace velmora
