#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tariff/phone_codes.h"

namespace velmora {

/// How the zones and codes viewer ended; Open while it is shown.
enum class CodeViewerOutcome { Open, Closed };

/// A column of the viewer's grid: its title (UTF-8) and whether it shows.
struct CodeViewerColumn {
    std::string title;
    bool shown = true;
    friend bool operator==(const CodeViewerColumn&, const CodeViewerColumn&) = default;
};

/// What the viewer shows.
struct CodeViewerView {
    std::vector<CodeViewerColumn> columns;  ///< DBGrid1's columns, in order
    std::size_t rows = 0;                   ///< DBGrid1's rows
    CodeViewerOutcome outcome = CodeViewerOutcome::Open;
    friend bool operator==(const CodeViewerView&, const CodeViewerView&) = default;
};

/// The zones and codes viewer (`TForm12`) without its window: the rows of the phone code
/// table, read-only, with the code, city name and zone shown and the zone's coefficient
/// ("Тариф") defined but hidden.
class CodeViewerModel {
public:
    /// Caption of the window.
    static constexpr const char* kCaption = "Таблица зон и телефонных кодов";
    /// Caption of Button1.
    static constexpr const char* kExitCaption = "Выход";
    /// Columns of the grid: City_Code, City_Name, City_Index, Zone_Value.
    static constexpr int kColumns = 4;

    /// The viewer over the phone code table's rows (cp1251), in record order.
    explicit CodeViewerModel(std::vector<TnCodes> codes);

    /// What the window shows now.
    CodeViewerView view() const;
    CodeViewerOutcome outcome() const { return m_outcome; }
    /// A cell's text (UTF-8); empty outside the grid.
    std::string cell(std::size_t row, int column) const;

    /// Button1 "Выход", Escape or the close box: the viewer closes.
    void exit() { m_outcome = CodeViewerOutcome::Closed; }

private:
    std::vector<TnCodes> m_codes;
    CodeViewerOutcome m_outcome = CodeViewerOutcome::Open;
};

}  // namespace velmora
