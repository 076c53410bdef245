/*
 * Copies a parsed row's date and texts into owned strings, so the row outlives the buffers it came
 * from.
 */
#include "import/call_row.h"

namespace velmora {

StoredCallRow::StoredCallRow(const CallRow& row) : date(row.date) {
    for (std::size_t i = 0; i < callColumnCount; ++i) texts[i] = std::string(row.texts[i]);
}

}  // namespace velmora
