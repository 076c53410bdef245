#pragma once

// The tables of the telephone code reference data, both in the installation's Tel_Codes
// folder: the phone code table Codes.dbf and the zone table Indexes.dbf.

#include <string>
#include <vector>

#include "dbase/field_def.h"
#include "dbase/index_def.h"
#include "platform/install_folder.h"
#include "tariff/reference_paths.h"

namespace velmora {

class Table;

/// Width of every field of the phone code table.
inline constexpr int kPhoneCodeTextWidth = 20;

/// Codes.dbf: City_Code, City_Name, City_Index, Zone_Value, character 20 each. Zone_Value is
/// created with the table and never written: it is shown looked up in the zone table.
const std::vector<FieldDef>& phoneCodeFields();
/// The tag "PrInd" on City_Code, unique: no two rows share a code.
const std::vector<IndexDef>& phoneCodeIndexes();
/// Indexes.dbf: Keys (the zone number) and Values (its coefficient), character 40 each.
const std::vector<FieldDef>& zoneFields();
/// The tag "Zone_Ind" on Keys, unique.
const std::vector<IndexDef>& zoneIndexes();

/// Opens a phone code table read-only, with Zone_Value looked up in `zones` (which may be
/// closed: the coefficients then read blank). A table without the fields City_Code, City_Name
/// and City_Index is refused with EngineError, as one that cannot be opened.
void openPhoneCodeTable(Table& codes, const std::string& path, const Table& zones);

/// Opens a zone table read-only; EngineError when it cannot be opened or lacks Keys or Values.
void openZoneTable(Table& zones, const std::string& path);

}  // namespace velmora
