// A ".dbf" file made of the input, opened read-only and read as the grid and the commands
// read it: every record's every field, the visible rows, and a filter on the first field.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dbase/table.h"
#include "platform/error.h"
#include "support/scratch_folder.h"

namespace {

void readEverything(velmora::Table& table) {
    const auto& fields = table.fields();
    const std::uint32_t records = table.recordCount();
    for (std::uint32_t rec = 1; rec <= records; ++rec) {
        table.isDeleted(rec);
        for (int col = 0; col < table.columnCount(); ++col) table.text(rec, col);
        for (std::size_t f = 0; f < fields.size(); ++f) {
            table.view(rec, static_cast<int>(f));
            if (fields[f].type == velmora::FieldType::Date) table.date(rec, static_cast<int>(f));
        }
    }
    for (std::size_t row = 0; row < table.rowCount(); ++row) table.recordAt(row);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velmora::fuzz::ScratchFolder scratch;
    const std::string path = scratch.write("table.dbf", velmora::fuzz::bytesOf(data, size));
    velmora::Table table(velmora::SystemFormats{}, velmora::fuzz::fixedToday);
    try {
        table.open(path, velmora::OpenMode::ReadOnly);
        readEverything(table);
        if (!table.fields().empty()) {
            table.setFilter("(" + table.fields().front().name + ">='1')or(" +
                            table.fields().front().name + "='')");
            table.setFiltered(true);
            readEverything(table);
        }
        table.close();
    } catch (const velmora::Error&) {
    }
    return 0;
}
