// The journal of an interrupted update (".jrn"): its text read, and the journal settled beside
// a fixed small call table of five calls whose companion file holds the log state (7, 8, 99),
// as the next session that opens the table for writing settles it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "dbase/table.h"
#include "import/call_table.h"
#include "import/companion_file.h"
#include "import/update_journal.h"
#include "platform/error.h"
#include "support/scratch_folder.h"

namespace {

using velmora::UpdateJournal;

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "update_journal_fuzz: %s\n", what.c_str());
    std::abort();
}

// The log state of the companion file; a journal whose creation time or next offset differs from
// it is expected below to leave all rows.
const velmora::CompanionFile kCompanion{"2 x\n", "/home/office/Velmora/Logs/a.log", {7, 8}, 99};
constexpr std::uint32_t kRows = 5;

// Reopens the table read-only to count its records, so the checks see what settling left on disk.
std::uint32_t rowsOf(const std::string& path) {
    velmora::Table table(velmora::SystemFormats{}, velmora::fuzz::fixedToday);
    table.open(path, velmora::OpenMode::ReadOnly);
    return table.recordCount();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velmora::fuzz::ScratchFolder scratch;
    static const std::string table = velmora::fuzz::readFixedFile(VELMORA_FUZZ_DATA "/calls.dbf");
    const std::string_view text = velmora::fuzz::bytesOf(data, size);

    // Stays empty when the text does not parse, which decides below whether settling has to
    // succeed; a journal that parses must also write back to itself.
    std::optional<UpdateJournal> journal;
    try {
        journal = velmora::readJournal(text);
        if (velmora::readJournal(velmora::journalText(*journal)) != *journal)
            fault("a journal does not read back as written");
    } catch (const velmora::Error&) {
    }

    // Each run starts from a fresh copy of the five-row table, without its index file, with the
    // companion and the fuzzed journal beside it under the table's name.
    const std::string path = scratch.write("t.dbf", table);
    scratch.remove("t.mdx");
    scratch.write("t.prm", velmora::companionText(kCompanion));
    scratch.write("t.jrn", text);
    velmora::CallTable calls(velmora::SystemFormats{}, velmora::fuzz::fixedToday);
    try {
        calls.openForWriting(path);
        calls.close();
    } catch (const velmora::Error&) {
        // Opening failed: this is allowed only for an unreadable journal, and then the rows and
        // the journal file must be left as they were.
        if (journal) fault("a journal that reads was not settled");
        if (rowsOf(path) != kRows) fault("a journal that cannot be read changed the rows");
        if (!std::filesystem::exists(scratch.file("t.jrn"))) fault("a damaged journal went");
        return 0;
    }
    if (!journal) fault("a journal that does not read was settled");
    if (std::filesystem::exists(scratch.file("t.jrn"))) fault("a settled journal stayed");
    // An update journal whose log state differs from the companion's must leave all five rows; any
    // other settled journal leaves min(5, recordsBefore), so 3 leaves 3 rows and 9 leaves 5.
    const bool claimed = journal->kind == velmora::JournalKind::Update &&
                         (journal->creationTime != kCompanion.creationTime ||
                          journal->nextOffset != kCompanion.nextOffset);
    const std::uint32_t expected = claimed ? kRows : std::min(kRows, journal->recordsBefore);
    if (rowsOf(path) != expected) fault("the rows left are not the ones the journal claims");
    return 0;
}
