// A ".dbf" file made of the input, read as the table editor opens a table (first two fields
// as text) and as a binding slot reads one (Keys and Values), with the lookups built on it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/error.h"
#include "substitution/substitution_editor_model.h"
#include "substitution/substitution_map.h"
#include "substitution/substitution_table.h"
#include "support/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velmora::fuzz::ScratchFolder scratch;
    const std::string path = scratch.write("table.dbf", velmora::fuzz::bytesOf(data, size));
    try {
        const auto pairs = velmora::readTablePairs(path);
        velmora::SubstitutionEditorModel editor(velmora::EditorMode::OpenTable, pairs);
        if (editor.rowCount() != static_cast<int>(std::max<std::size_t>(1, pairs.size())))
            std::abort();
        editor.view();
    } catch (const velmora::Error&) {
    }
    try {
        const velmora::SubstitutionMap map(velmora::readSlotTable(path));
        // The first row of a key is the one found.
        for (const velmora::KeyValue& row : map.rows()) {
            const std::string* value = map.valueOf(row.key);
            if (!value) std::abort();
        }
    } catch (const velmora::Error&) {
    }
    return 0;
}
