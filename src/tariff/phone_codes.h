#pragma once

#include <string>
#include <vector>

namespace velmora {

class Table;

/// One row of the phone code cache: a telephone code with its city, zone and the zone's
/// coefficient as text (blank when the zone table has no such zone). cp1251 texts.
struct TnCodes {
    std::string code;         ///< City_Code
    std::string name;         ///< City_Name
    std::string zone;         ///< City_Index
    std::string coefficient;  ///< Zone_Value, looked up in the zone table
    friend bool operator==(const TnCodes&, const TnCodes&) = default;
};

/// The phone code cache of an open phone code table (see openPhoneCodeTable): one entry per
/// row in record order, the coefficient as looked up now. Empty while the table is closed.
std::vector<TnCodes> readPhoneCodes(const Table& codes);

}  // namespace velmora
