// Filter files (".ftr"): read as "Загрузить параметры фильтрации..." reads them, checked
// against the call table's fields, and written back as the save writes them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "dbase/dbf_header.h"
#include "dbase/filter_expr.h"
#include "filter/filter_change.h"
#include "filter/filter_file.h"
#include "filter/mask.h"
#include "import/call_table.h"
#include "platform/error.h"
#include "support/scratch_folder.h"

namespace {

using namespace velmora;

const std::vector<FieldLayout>& callFields() {
    static const std::vector<FieldLayout> fields =
        dbf::newHeader(CallTable::fields(), "calls.dbf").fields;
    return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::bytesOf(data, size);
    const FilterFileRead read = parseFilterFile(bytes, "f.ftr");
    if (read.contents.has_value() == read.refusal.has_value()) std::abort();
    if (read.contents) {
        // What a save writes of the state a load sets reads back the same.
        FilterState state;
        state.Col_Filter = read.contents->columns;
        state.Skip_Day = read.contents->skipDays;
        state.Mask_Text = read.contents->mask;
        const FilterFileRead again = parseFilterFile(filterFileText(state), "f.ftr");
        if (!again.contents || !(*again.contents == *read.contents)) std::abort();
    }

    const FilterFileLoad load = prepareFilterLoad(bytes, "f.ftr", CallTable::fields(), {}, 2026);
    if (load.change.has_value() == load.refusal.has_value()) std::abort();
    if (!load.change) return 0;
    // A file the load takes never leaves the table with an expression it cannot apply.
    FilterState state;
    applyFilterChange(state, *load.change);
    try {
        FilterExpr::parse(state.Filter_Text, callFields(), {}, 2026);
    } catch (const Error&) {
        std::abort();
    }
    for (const char* phone : {"", "8", "89161234567", "8495%x"}) MatchMask(state, phone);
    return 0;
}
