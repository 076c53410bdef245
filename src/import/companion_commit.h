#pragma once

#include "import/call_table.h"
#include "import/companion_file.h"

namespace velmora {

/// Ends an import into a call table open for writing: the appended rows reach the disk, then
/// the index, and only then is the companion file beside the table replaced by `companion`,
/// which points past those rows. A crash at any point leaves a companion file that claims no
/// row the table lacks: the old one, or none, or the new one over rows already on the disk.
/// Throws EngineError when the rows or the index cannot be written (the companion file is
/// then not touched); returns false when only the companion file could not be written.
bool commitImport(CallTable& table, const CompanionFile& companion);

}  // namespace velmora
