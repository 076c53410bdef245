/*
 * Defines the layouts of the phone code and zone tables and opens them read-only, checking that
 * the needed fields are present. Each layout is built once in a function-local static and handed
 * out by reference. openPhoneCodeTable binds the phone code table's Zone_Value to the zone table
 * before opening it, so the zone table has to outlive that binding.
 */
#include "tariff/reference_tables.h"

#include "dbase/table.h"
#include "platform/error.h"
#include "substitution/substitution_table.h"

namespace velmora {
namespace {

// Names are checked in order and the first missing one is reported. The table is closed before the
// throw so that a refused table is not left open, and its path is read before the close.
void requireFields(Table& table, std::initializer_list<const char*> names, const char* what) {
    for (const char* name : names) {
        if (table.fieldIndex(name) >= 0) continue;
        const std::string path = table.path();
        table.close();
        throw EngineError("Таблица " + path + " не является " + what + ": в ней нет поля " + name);
    }
}

}  // namespace

const std::vector<FieldDef>& phoneCodeFields() {
    static const std::vector<FieldDef> fields = {
        FieldDef::character("City_Code", kPhoneCodeTextWidth),
        FieldDef::character("City_Name", kPhoneCodeTextWidth),
        FieldDef::character("City_Index", kPhoneCodeTextWidth),
        FieldDef::character("Zone_Value", kPhoneCodeTextWidth),
    };
    return fields;
}

const std::vector<IndexDef>& phoneCodeIndexes() {
    static const std::vector<IndexDef> indexes = {{"PrInd", "City_Code", true}};
    return indexes;
}

// The zone table uses the substitution table's field layout.
const std::vector<FieldDef>& zoneFields() { return substitutionFields(); }

const std::vector<IndexDef>& zoneIndexes() {
    static const std::vector<IndexDef> indexes = {{"Zone_Ind", "Keys", true}};
    return indexes;
}

ReferencePaths ReferencePaths::under(const InstallFolder& folder) {
    return {folder.path(Subfolder::TelCodes, "Codes.dbf"),
            folder.path(Subfolder::TelCodes, "Indexes.dbf"),
            folder.path(Subfolder::TelCodes, "Country_Codes.txt")};
}

void openPhoneCodeTable(Table& codes, const std::string& path, const Table& zones) {
    codes.setLookup({"Zone_Value", "City_Index", &zones, "Keys", "Values", 0});
    codes.open(path, OpenMode::ReadOnly);
    requireFields(codes, {"City_Code", "City_Name", "City_Index"}, "таблицей телефонных кодов");
}

void openZoneTable(Table& zones, const std::string& path) {
    zones.open(path, OpenMode::ReadOnly);
    requireFields(zones, {"Keys", "Values"}, "таблицей зон");
}

}  // namespace velmora
