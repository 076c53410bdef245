/*
 * Tests the update journal: its one-line text form, which readJournal accepts only whole and
 * exact, its place beside the table, and how a CallTable settles a journal left by an interrupted
 * run. Opening for writing drops the rows appended after the journal unless the companion file
 * shows the run replaced it. It then removes the journal and sets the index claim again, while a
 * damaged journal stops the open instead. JournalRig builds the table, the companion file and the
 * interrupted run each case starts from.
 */
#include "import/update_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dbase/mdx_index.h"
#include "dbase/table.h"
#include "import/call_table.h"
#include "import/companion_file.h"
#include "platform/error.h"
#include "support/fixed_today.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

TEST(UpdateJournalText, ReadsBackWhatItWrites) {
    // The extremes must survive the round trip: count UINT32_MAX, both halves at the 32-bit limits
    // and offset INT64_MAX. An update-from journal writes only its count, as journalText shows for
    // 5 below, so its round-trip case leaves the other fields empty and zero.
    const UpdateJournal journals[] = {
        {JournalKind::Update, 0, {0, 0}, 0},
        {JournalKind::Update, 300780, {-929755374, 31296149}, 7000000000LL},
        {JournalKind::Update, UINT32_MAX, {INT32_MIN, INT32_MAX}, INT64_MAX},
        {JournalKind::UpdateFrom, 12, {}, 0},
    };
    for (const UpdateJournal& j : journals) {
        SCOPED_TRACE(journalText(j));
        EXPECT_EQ(readJournal(journalText(j)), j);
    }
    EXPECT_EQ(journalText({JournalKind::Update, 5, {-1, 2}, 99}), "update 5 -1 2 99\n");
    EXPECT_EQ(journalText({JournalKind::UpdateFrom, 5, {-1, 2}, 99}), "update-from 5\n");
}

TEST(UpdateJournalText, RefusesAnythingButAWholeJournal) {
    // Parsing is strict: exactly one blank between fields, one final LF and nothing after it, no
    // sign on the count or offset, and a lowercase keyword. Each value must fit its range: count 0
    // to 4294967295, halves 32-bit signed, offset 0 to INT64_MAX.
    const char* damaged[] = {
        "",
        "update 5 -1 2 99",            // no line end: cut short
        "update 5 -1 2\n",             // a part missing
        "update 5 -1 2 99 7\n",        // a part too many
        "update 5 -1 2 99\nupdate\n",  // more after the line
        "update  5 -1 2 99\n",         // two blanks
        "update 5 -1 2 99 \n",
        "update-from 5 0 0 0\n",  // an update-from keeps no log state
        "update-from -1\n",
        "update-from 4294967296\n",            // more records than a table holds
        "update 5 2147483648 0 0\n",           // not a 32-bit half
        "update 5 0 0 -1\n",                   // an offset before the log's start
        "update 5 0 0 9223372036854775808\n",  // past the largest offset
        "update 5 0 0 99999999999999999999\n",
        "update-from 5x\n",
        "update-from +5\n",
        "update-from \n",
        "Update-from 5\n",
        "delete 5\n",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        EXPECT_THROW(readJournal(text), Error);
    }
}

TEST(UpdateJournalText, IsBesideTheTable) {
    // An extension is replaced by .jrn; a name without one gets .jrn appended.
    EXPECT_EQ(journalPath("/b/calls.dbf"), "/b/calls.jrn");
    EXPECT_EQ(journalPath("/b/CALLS"), "/b/CALLS.jrn");
}

CallRow call(std::string_view inNum) {
    // Only the date and the In_Num text are set; the other texts keep their defaults.
    CallRow row;
    row.date = Date{2003, 3, 15};
    row.texts[static_cast<std::size_t>(CallColumn::In_Num)] = inNum;
    return row;
}

// A call table of three calls with its companion file, to which an interrupted run added two
// more calls (on the disk, the index behind them) after writing its journal.
struct JournalRig {
    // Three rows, 101 to 103, then the companion file as before describes it: creation time {7, 8}
    // and next offset 99, which an update journal of {7, 8} and 99 matches.
    JournalRig() {
        table.create(path);
        for (const char* n : {"101", "102", "103"}) table.append(call(n));
        table.close();
        dir.write("calls.prm", companionText(before));
    }

    // The journal is written before the two rows, and flushRows puts them on disk. discard then
    // leaves the table without close, so the journal stays on disk for the next open.
    void interruptedRun(const UpdateJournal& journal) {
        table.openForWriting(path);
        beginJournal(path, journal);
        for (const char* n : {"104", "105"}) table.append(call(n));
        table.flushRows();
        table.discard();
    }

    std::vector<std::string> inNums() {
        // Reads the file through a separate Table, taking field 3 of each record from 1 to
        // recordCount.
        Table t({}, test::fixedToday);
        t.open(path);
        std::vector<std::string> out;
        for (std::uint32_t r = 1; r <= t.recordCount(); ++r) out.emplace_back(t.view(r, 3));
        return out;
    }

    std::size_t indexEntries() {
        MdxIndex index;
        index.open(dir.file("calls.mdx"), false);
        return index.walk(0).size();
    }

    // dir is declared before path and table, and members are initialized in declaration order, so
    // dir exists when path is built from it.
    test::TempDir dir;
    std::string path = dir.file("calls.dbf");
    CallTable table{{}, test::fixedToday};
    CompanionFile before{makeTemplateBlock("0\n8\n1\n1\n/DD/MM/YY\n"), "/logs/a.log", {7, 8}, 99};
};

class SettleJournalTest : public ::testing::Test, protected JournalRig {};

TEST(SettleJournal, RowsNoCompanionFileClaimsGoTheOthersStay) {
    const std::vector<std::string> three = {"101", "102", "103"};
    const std::vector<std::string> five = {"101", "102", "103", "104", "105"};
    // rig only supplies before; each case below uses a fresh rig, so no case sees another's files.
    const JournalRig rig;
    CompanionFile replaced = rig.before;
    replaced.nextOffset = 165;
    CompanionFile otherLog = rig.before;
    otherLog.creationTime = {9, 8};
    otherLog.nextOffset = 0;
    struct Case {
        const char* name;
        UpdateJournal journal;
        /// The companion file the run left; empty: none.
        std::optional<CompanionFile> companion;
        std::vector<std::string> rows;
    };
    // Each update journal holds count 3, creation time {7, 8} and offset 99. If the companion file
    // still has exactly those, the run never replaced it and rows 104 and 105 go. A different
    // offset (165) or creation time means the companion file claims them, so they stay. With no
    // companion file they go, update-from drops them whatever the companion file says, and a count
    // of 9 over five rows drops none.
    const Case cases[] = {
        {"update before its companion file was replaced",
         {JournalKind::Update, 3, {7, 8}, 99},
         rig.before,
         three},
        {"update after its companion file was replaced",
         {JournalKind::Update, 3, {7, 8}, 99},
         replaced,
         five},
        {"update of a replaced log, companion file replaced",
         {JournalKind::Update, 3, {7, 8}, 99},
         otherLog,
         five},
        {"update whose companion file is gone",
         {JournalKind::Update, 3, {7, 8}, 99},
         std::nullopt,
         three},
        {"update-from", {JournalKind::UpdateFrom, 3, {}, 0}, replaced, three},
        {"a journal of more rows than the table has",
         {JournalKind::UpdateFrom, 9, {}, 0},
         rig.before,
         five},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JournalRig fresh;
        fresh.interruptedRun(c.journal);
        if (c.companion) {
            fresh.dir.write("calls.prm", companionText(*c.companion));
        } else {
            std::filesystem::remove(fresh.dir.file("calls.prm"));
        }

        // Opening for writing settles the journal; closing at once leaves only its effect to
        // check.
        fresh.table.openForWriting(fresh.path);
        fresh.table.close();
        EXPECT_EQ(fresh.inNums(), c.rows);
        EXPECT_FALSE(std::filesystem::exists(fresh.dir.file("calls.jrn")));
        // Byte 28 of a dBASE header flags a production index. Its entries must then match the rows
        // that remain, five or three.
        EXPECT_EQ(fresh.dir.read("calls.dbf")[28], 1) << "the index is claimed again";
        EXPECT_EQ(fresh.indexEntries(), c.rows.size());
        if (c.companion) {
            EXPECT_EQ(fresh.dir.read("calls.prm"), companionText(*c.companion));
        }
    }
}

TEST_F(SettleJournalTest, ADamagedJournalStopsTheWriterAndChangesNothing) {
    interruptedRun({JournalKind::Update, 3, {7, 8}, 99});
    // The journal is cut short after two fields, which readJournal refuses.
    dir.write("calls.jrn", "update 3 7");
    try {
        table.openForWriting(path);
        ADD_FAILURE() << "opened";
    } catch (const Error& e) {
        // The error names the journal's path.
        EXPECT_NE(std::string(e.what()).find(dir.file("calls.jrn")), std::string::npos) << e.what();
    }
    EXPECT_FALSE(table.isOpen());
    // All five rows and the damaged journal stay as they were.
    EXPECT_EQ(inNums(), (std::vector<std::string>{"101", "102", "103", "104", "105"}));
    EXPECT_EQ(dir.read("calls.jrn"), "update 3 7");
}

TEST_F(SettleJournalTest, ANewTableDoesNotInheritTheOldOnesJournal) {
    interruptedRun({JournalKind::UpdateFrom, 3, {}, 0});
    // create removes the old journal. Otherwise settling on the next open would cut the four new
    // rows back to the old count of 3, dropping 204.
    table.create(path);
    EXPECT_FALSE(std::filesystem::exists(dir.file("calls.jrn")));
    for (const char* n : {"201", "202", "203", "204"}) table.append(call(n));
    table.close();
    table.openForWriting(path);
    table.close();
    EXPECT_EQ(inNums(), (std::vector<std::string>{"201", "202", "203", "204"}));
}

TEST_F(SettleJournalTest, OpeningForReadingLeavesTheJournalToTheNextWriter) {
    interruptedRun({JournalKind::UpdateFrom, 3, {}, 0});
    // Reading shows all five rows, including the two the journal would drop, and leaves the
    // journal for the next open for writing.
    table.openForReading(path);
    EXPECT_EQ(table.rowCount(), 5);
    table.close();
    EXPECT_TRUE(std::filesystem::exists(dir.file("calls.jrn")));
}

}  // namespace
}  // namespace velmora
