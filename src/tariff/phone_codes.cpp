/*
 * Builds the phone code cache from the phone code table: one entry per row that rows() lists, in
 * that order. When column reports Zone_Value as missing (negative), every entry's coefficient is
 * blank.
 */
#include "tariff/phone_codes.h"

#include "dbase/table.h"

namespace velmora {

std::vector<TnCodes> readPhoneCodes(const Table& codes) {
    std::vector<TnCodes> cache;
    if (!codes.isOpen()) return cache;
    const int code = codes.field("City_Code");
    const int name = codes.field("City_Name");
    const int zone = codes.field("City_Index");
    const int coefficient = codes.column("Zone_Value");
    const RowList rows = codes.rows();
    cache.reserve(rows.size());
    for (std::uint32_t record : rows) {
        cache.push_back({codes.text(record, code), codes.text(record, name),
                         codes.text(record, zone),
                         coefficient < 0 ? std::string() : codes.text(record, coefficient)});
    }
    return cache;
}

}  // namespace velmora
