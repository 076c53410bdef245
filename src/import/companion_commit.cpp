/*
 * Commits an import by flushing the table first and then writing the companion file atomically.
 * Only an Error from the companion write becomes false; a flush failure propagates.
 */
#include "import/companion_commit.h"

#include "platform/error.h"
#include "platform/text_file.h"

namespace velmora {

bool commitImport(CallTable& table, const CompanionFile& companion) {
    table.flush();
    try {
        writeFileAtomically(companionPath(table.path()), companionText(companion));
    } catch (const Error&) {
        return false;
    }
    return true;
}

}  // namespace velmora
