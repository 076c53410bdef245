/*
 * Supplies the texts of the wizard's dialled-number parameters: the names of kinds and target
 * columns, captions by kind, the rule checked before a parameter is added, and its list entry. The
 * name lists are function-local statics, built once on first call and returned by reference.
 */
#include "templates/wizard_params.h"

#include "platform/codepage.h"

namespace velmora {

const std::vector<std::string>& paramKindNames() {
    // A name's position is its kind code; the wizard checks a chosen index against this list's
    // size.
    static const std::vector<std::string> names = {"Фиксированный параметр", "Переменный параметр",
                                                   "Телефонный номер"};
    return names;
}

const std::vector<std::string>& paramTargetNames() {
    static const std::vector<std::string> names = {"Дата",          "Время",
                                                   "Длительность",  "Внутренний номер",
                                                   "Внешняя линия", "Телефонный номер",
                                                   "Код счета",     "Направление",
                                                   "Стоимость",     "Местоположение",
                                                   "Свойство №1",   "Свойство №2"};
    return names;
}

ParamCaptions paramCaptions(ParamKind kind) {
    switch (kind) {
        case ParamKind::Fixed:
            return {"Смещение", "Название", "Автозамена"};
        case ParamKind::Variable:
            return {"Смещение от маски", "Маска", "Длина"};
        case ParamKind::Telephone:
            return {"Смещение", "Предшествующая маска", "Символы-цифры"};
    }
    // Reached only for a kind outside the three cases; the captions are empty.
    return {};
}

bool paramComplete(const Numb_Param& param) {
    const bool offset = !param.offsetText.empty();
    const bool marker = !param.markerText.empty();
    switch (param.paramKind()) {
        case ParamKind::Fixed:
            return offset && marker;
        case ParamKind::Variable:
            return offset && marker && !param.valueText.empty();
        case ParamKind::Telephone:
            // The value text is not checked here, since it is preset to the digit characters.
            return offset || marker;
    }
    return false;
}

std::string paramListEntry(const Numb_Param& param, EntryStyle style) {
    switch (param.paramKind()) {
        case ParamKind::Fixed:
            return cp1251ToUtf8(param.markerText);
        case ParamKind::Variable: {
            // Offset "3", value "5", marker "TEL" give "Перем. парам. 3 5 TEL" when added and
            // "Перем. парам. 35TEL" when rebuilt.
            const char* gap = style == EntryStyle::Added ? " " : "";
            return "Перем. парам. " +
                   cp1251ToUtf8(param.offsetText + gap + param.valueText + gap + param.markerText);
        }
        case ParamKind::Telephone:
            return "Телефонный номер";
    }
    return cp1251ToUtf8(param.markerText);
}

}  // namespace velmora
