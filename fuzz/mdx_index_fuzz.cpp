// A production index (".mdx") made of the input beside a fixed small call table: read on its
// own, then used by the table opened for writing, which changes a row's key and writes its
// index. (An edit, not an append: an append sets up the table's 4 MB write buffer, which
// would cost more than the rest of the run.)
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dbase/mdx_index.h"
#include "dbase/table.h"
#include "platform/error.h"
#include "support/scratch_folder.h"

namespace {

using velmora::MdxIndex;

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "mdx_index_fuzz: %s\n", what.c_str());
    std::abort();
}

void readAll(const MdxIndex& index) {
    for (std::size_t tag = 0; tag < index.tags().size(); ++tag) {
        index.walk(tag);
        index.contains(tag, "101");
    }
    index.highestRecord();
}

// An index the table leaves announced (header byte 28) must be whole: every entry names a
// record of the table, keys are in order, and a tag that is not unique has every record.
void checkAnnouncedIndex(const std::string& dbfPath, const std::string& mdxPath) {
    velmora::Table table(velmora::SystemFormats{}, velmora::fuzz::fixedToday);
    table.open(dbfPath, velmora::OpenMode::ReadOnly);
    const std::uint32_t records = table.recordCount();
    const std::string head = velmora::fuzz::readFixedFile(dbfPath).substr(0, 32);
    table.close();
    if (head.size() < 32 || head[28] == 0) return;

    MdxIndex index;
    try {
        index.open(mdxPath, false, records);
        for (std::size_t tag = 0; tag < index.tags().size(); ++tag) {
            const auto entries = index.walk(tag);
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (entries[i].second == 0 || entries[i].second > records)
                    fault("an entry names a record the table does not have");
                if (i > 0 && entries[i] < entries[i - 1]) fault("entries out of key order");
            }
            if (!index.tags()[tag].unique && entries.size() != records)
                fault("a tag misses records of the table");
        }
    } catch (const velmora::EngineError& e) {
        fault(std::string("the announced index does not open: ") + e.what());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velmora::fuzz::ScratchFolder scratch;
    static const std::string fixedTable =
        velmora::fuzz::readFixedFile(VELMORA_FUZZ_DATA "/calls.dbf");
    static const std::uint32_t fixedRecords = [] {
        velmora::Table table(velmora::SystemFormats{}, velmora::fuzz::fixedToday);
        table.open(scratch.write("calls.dbf", fixedTable), velmora::OpenMode::ReadOnly);
        return table.recordCount();
    }();

    const std::string mdxPath = scratch.write("calls.mdx", velmora::fuzz::bytesOf(data, size));
    try {
        MdxIndex index;
        index.open(mdxPath, false, fixedRecords);
        readAll(index);
        index.close();
    } catch (const velmora::EngineError&) {
    }

    const std::string dbfPath = scratch.write("calls.dbf", fixedTable);
    try {
        velmora::Table table(velmora::SystemFormats{}, velmora::fuzz::fixedToday);
        table.open(dbfPath, velmora::OpenMode::Writable);
        table.edit(1);
        table.setText(table.field("In_Num"), "101");
        table.post();
        table.close();
    } catch (const velmora::Error&) {
        return 0;
    }
    checkAnnouncedIndex(dbfPath, mdxPath);
    return 0;
}
