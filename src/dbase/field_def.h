#pragma once

#include <string>

namespace velmora {

/// Type letter of a dBASE field. Tables Velmora writes use C and D; reading also understands
/// N, F and L, and any other letter found in a foreign table is kept and read as raw text.
enum class FieldType : char {
    Character = 'C',
    Date = 'D',
    Numeric = 'N',
    Float = 'F',
    Logical = 'L',
};

/// One field (column) of a dBASE table.
struct FieldDef {
    /// At most 10 characters; names are matched without regard to letter case.
    std::string name;
    FieldType type = FieldType::Character;
    /// Bytes the field takes in a record (a date always takes 8).
    int length = 0;
    int decimals = 0;

    /// A character field of the given width (1 to 254).
    static FieldDef character(std::string name, int length) {
        return {std::move(name), FieldType::Character, length, 0};
    }
    /// A date field.
    static FieldDef date(std::string name) { return {std::move(name), FieldType::Date, 8, 0}; }
};

}  // namespace velmora
