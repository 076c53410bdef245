/*
 * Holds the phone code rows and answers the grid cell by cell, converting the stored cp1251 texts
 * to UTF-8; the fourth column, "Тариф", is defined but hidden.
 */
#include "tariff/code_viewer_model.h"

#include "platform/codepage.h"

namespace velmora {

CodeViewerModel::CodeViewerModel(std::vector<TnCodes> codes) : m_codes(std::move(codes)) {}

CodeViewerView CodeViewerModel::view() const {
    return {
        {{"Код города", true}, {"Название города", true}, {"Номер зоны", true}, {"Тариф", false}},
        m_codes.size(),
        m_outcome};
}

std::string CodeViewerModel::cell(std::size_t row, int column) const {
    // Rows past the end and columns outside 0 to 3 give empty text.
    if (row >= m_codes.size()) return {};
    const TnCodes& code = m_codes[row];
    switch (column) {
        case 0:
            return cp1251ToUtf8(code.code);
        case 1:
            return cp1251ToUtf8(code.name);
        case 2:
            return cp1251ToUtf8(code.zone);
        case 3:
            return cp1251ToUtf8(code.coefficient);
        default:
            return {};
    }
}

}  // namespace velmora
