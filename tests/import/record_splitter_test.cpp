/*
 * Tests splitRecords, which reads a log file from a start offset, hands each record without its
 * two-byte line end to a record callback, and reports progress percentages to another callback. A
 * record ends with CR LF or LF CR. Any other byte after a CR or LF stops the split with the
 * caption "Ошибка4", and a record over the length limit stops it with "Ошибка2". The outcome's
 * nextOffset is the absolute offset of the first record not handed out, so an unfinished last
 * record is left for a later call that resumes there. Most tests go through split, which writes
 * the log to a temporary file first.
 */
#include "import/record_splitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/file.h"
#include "support/address_space_limit.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

struct Split {
    std::vector<std::string> records;
    std::vector<int> progress;
    SplitOutcome outcome;
};

// Writes the log to a temporary file and splits all of it from start, copying each record into a
// string so it outlives the callback, and collecting every progress value with the outcome.
Split split(std::string_view log, std::int64_t start = 0,
            std::size_t maxRecordLength = kMaxRecordLength) {
    test::TempDir dir;
    const std::string path = dir.write("a.log", log);
    const File file = File::openForReading(path);
    Split s;
    s.outcome = splitRecords(
        file, static_cast<std::int64_t>(log.size()), start,
        [&](std::string_view r) { s.records.emplace_back(r); },
        [&](int p) { s.progress.push_back(p); }, maxRecordLength);
    return s;
}

using Records = std::vector<std::string>;

TEST(RecordSplitting, LineEndsAndLeftovers) {
    struct Case {
        const char* name;
        std::string log;
        Records records;
        std::int64_t nextOffset;
        const char* caption;
    };
    // An empty caption means no fault. A line end cut off by the end of the file, as in "cd\r" or
    // "cd\n", is no fault: the record is just left, so nextOffset stays at 4, where "cd" starts.
    // After a real fault the records before it are still handed out, and nextOffset points at the
    // faulty record, again 4 in "ab\r\ncd\nef".
    const Case cases[] = {
        {"crlf", "ab\r\ncd\r\n", {"ab", "cd"}, 8, ""},
        {"lfcr and mixed", "ab\n\rcd\r\nef\n\r", {"ab", "cd", "ef"}, 12, ""},
        {"last record without line end", "ab\r\ncd\r\nef", {"ab", "cd"}, 8, ""},
        {"lone CR at the end", "ab\r\ncd\r", {"ab"}, 4, ""},
        {"empty line", "ab\r\n\r\ncd\r\n", {"ab", "", "cd"}, 10, ""},
        {"LF alone", "abc\ndef\n", {}, 0, "Ошибка4"},
        {"CR alone", "abc\rdef\r\n", {}, 0, "Ошибка4"},
        {"LF alone after good lines", "ab\r\ncd\nef", {"ab"}, 4, "Ошибка4"},
        {"LF alone at the very end", "ab\r\ncd\n", {"ab"}, 4, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Split s = split(c.log);
        EXPECT_EQ(s.records, c.records);
        EXPECT_EQ(s.outcome.nextOffset, c.nextOffset);
        EXPECT_EQ(s.outcome.formatErrorCaption, c.caption);
    }
}

// The line-end rules byte by byte over a whole log held in memory: what the splitter, which
// reads blocks and jumps from line end to line end, must agree with wherever a block ends.
Split splitByBytes(std::string_view log) {
    Split s;
    std::size_t recordBegin = 0;
    // pending holds the first byte of a line end until the byte after it is seen; zero means no
    // line end is open.
    char pending = 0;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const char c = log[i];
        if (pending == 0) {
            if (c == '\r' || c == '\n') pending = c;
            continue;
        }
        // Only the partner byte may follow: CR needs LF and LF needs CR, so CR CR and LF LF are
        // faults too. Breaking here leaves recordBegin at the faulty record's start, which becomes
        // nextOffset.
        if ((pending == '\r' && c != '\n') || (pending == '\n' && c != '\r')) {
            s.outcome.formatErrorCaption = "Ошибка4";
            break;
        }
        pending = 0;
        // The record runs from recordBegin up to the first line-end byte at i - 1. For "ab\r\n",
        // the LF at i = 3 gives substr(0, 2) = "ab", and the next record begins at 4.
        s.records.emplace_back(log.substr(recordBegin, i - 1 - recordBegin));
        recordBegin = i + 1;
    }
    // A line end opened by the last byte, or a record with no line end, ends the loop with
    // recordBegin still at that record's start, like the splitter's leftovers.
    s.outcome.nextOffset = static_cast<std::int64_t>(recordBegin);
    return s;
}

TEST(RecordSplitting, LineEndsAcrossBlocksAgreeWithTheRulesByteByByte) {
    constexpr std::size_t kBlock = 1 << 20;
    std::mt19937 random(5);
    // Records of a few to a hundred bytes ended by CR LF or LF CR, past two blocks.
    std::string good;
    while (good.size() < 2 * kBlock + 500) {
        // random() % 100 can be 0, so empty records occur too; on average three line ends in four
        // are CR LF.
        good.append(random() % 100, static_cast<char>('a' + random() % 26));
        good += random() % 4 ? "\r\n" : "\n\r";
    }
    struct Case {
        const char* what;
        std::size_t at;
        std::string bytes;
    };
    // Line ends and faults placed across the end of the first block.
    std::vector<Case> cases;
    // The six positions from kBlock - 3 to kBlock + 2 put each pattern before, across and after
    // the first block's end. replace overwrites as many bytes as it inserts, so the log length
    // never changes. A pattern may pair with the bytes around it, so the expected outcome comes
    // from splitByBytes, not from hand-written values.
    for (std::size_t at = kBlock - 3; at <= kBlock + 2; ++at) {
        cases.push_back({"CR LF", at, "\r\n"});
        cases.push_back({"LF CR", at, "\n\r"});
        cases.push_back({"CR alone", at, "\rx"});
        cases.push_back({"LF alone", at, "\nx"});
        cases.push_back({"CR CR", at, "\r\r"});
        cases.push_back({"LF LF", at, "\n\n"});
    }
    // Replacing zero bytes at offset 0 leaves the generated log as it is, checking the plain case.
    cases.push_back({"nothing changed", 0, ""});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.at));
        std::string log = good;
        log.replace(c.at, c.bytes.size(), c.bytes);
        const Split expected = splitByBytes(log);
        const Split s = split(log);
        EXPECT_EQ(s.outcome.formatErrorCaption, expected.outcome.formatErrorCaption);
        EXPECT_EQ(s.outcome.nextOffset, expected.outcome.nextOffset);
        // Sizes are compared separately and the whole vectors through EXPECT_TRUE, so a failure
        // reports the counts without printing megabytes of records.
        EXPECT_EQ(s.records.size(), expected.records.size());
        EXPECT_TRUE(s.records == expected.records);
    }
}

// With buffers supplied by the caller, the records handed out stay valid after the splitter
// reads on, and are those of the splitter's own buffer: records across block ends, a record
// longer than a block, a fault at a block's end.
TEST(RecordSplitting, RecordsInSuppliedBuffersStayValid) {
    constexpr std::size_t kBlock = 1 << 20;
    std::mt19937 random(7);
    std::string multi;
    while (multi.size() < 2 * kBlock + 500) {
        multi.append(random() % 100, static_cast<char>('a' + random() % 26));
        multi += "\r\n";
    }
    std::string faulty = multi;
    faulty.replace(kBlock - 1, 2, "\rx");
    const std::string longRecord = "a\r\n" + std::string(kBlock + 17, 'x') + "\r\nyz\r\n";
    // multi has only CR LF ends, faulty overwrites the two bytes at kBlock - 1 with a CR and an x,
    // and longRecord holds one record of kBlock + 17 bytes.
    for (const std::string& log : {multi, faulty, longRecord}) {
        SCOPED_TRACE(log.size());
        test::TempDir dir;
        const File file = File::openForReading(dir.write("a.log", log));
        // buffers owns every buffer the provider hands out, and the record callback keeps the
        // views themselves, not copies. The views in kept therefore still point at live bytes when
        // they are compared after the split.
        std::vector<std::unique_ptr<char[]>> buffers;
        std::vector<std::string_view> kept;
        const SplitOutcome outcome = splitRecords(
            file, static_cast<std::int64_t>(log.size()), 0,
            [&](std::string_view r) { kept.push_back(r); }, [](int) {}, 2 * kBlock,
            [&](std::size_t capacity, std::string_view carry) {
                buffers.push_back(std::make_unique<char[]>(capacity));
                std::copy(carry.begin(), carry.end(), buffers.back().get());
                return buffers.back().get();
            });
        // The limit of 2 * kBlock lets the record of kBlock + 17 bytes through; the reference run
        // through the splitter's own buffer gets the same limit.
        const Split expected = split(log, 0, 2 * kBlock);
        EXPECT_EQ(outcome.formatErrorCaption, expected.outcome.formatErrorCaption);
        EXPECT_EQ(outcome.nextOffset, expected.outcome.nextOffset);
        EXPECT_TRUE(Records(kept.begin(), kept.end()) == expected.records);
    }
}

TEST(RecordSplitting, ResumesAtAnOffset) {
    // Starting at 4 skips "ab\r\n"; nextOffset 12 is counted from the file's start, not from the
    // start offset.
    const Split s = split("ab\r\ncd\r\nef\r\n", 4);
    EXPECT_EQ(s.records, (Records{"cd", "ef"}));
    EXPECT_EQ(s.outcome.nextOffset, 12);
}

TEST(RecordSplitting, ProgressChangesOnlyAndNeverReaches100) {
    std::string log;
    // 1000 records of 12 bytes each, 12000 bytes in all.
    for (int i = 0; i < 1000; ++i) log += "0123456789\r\n";
    const Split s = split(log);
    ASSERT_EQ(s.records.size(), 1000u);
    ASSERT_FALSE(s.progress.empty());
    EXPECT_EQ(s.progress.front(), 0);
    EXPECT_EQ(s.progress.back(), 99);
    // Each value is greater than the one before, so no percentage is reported twice. Progress
    // starts at 0 and stops at 99 even after the last record.
    for (std::size_t i = 1; i < s.progress.size(); ++i) EXPECT_GT(s.progress[i], s.progress[i - 1]);
}

TEST(RecordSplitting, RecordsLongerThanABlockAndThanAnyOldBuffer) {
    // 3 MiB + 17 bytes is more than a block, and the limit of 4 << 20 lets it through. The last
    // record ends with LF CR, and nextOffset equals the log's size because every byte belongs to a
    // finished record.
    const std::string longRecord(3 * (1 << 20) + 17, 'x');
    const std::string log = "a\r\n" + longRecord + "\r\n" + std::string(300, 'y') + "\n\r";
    const Split s = split(log, 0, 4 << 20);
    ASSERT_EQ(s.records.size(), 3u);
    EXPECT_EQ(s.records[1], longRecord);
    EXPECT_EQ(s.records[2].size(), 300u);
    EXPECT_EQ(s.outcome.nextOffset, static_cast<std::int64_t>(log.size()));
}

TEST(RecordSplitting, ARecordOverTheLimitIsAReadErrorAtItsStart) {
    struct Case {
        const char* name;
        std::string log;
        Records records;
        std::int64_t nextOffset;
        const char* caption;
    };
    // With a limit of 8: an 8-byte record passes, so nextOffset is 10 + 4 = 14. A 9-byte record is
    // a fault at its start, 4, even before its line end arrives, and "ab" is still handed out. In
    // "12345678\r" the open CR does not count toward the length, so that record is only a
    // leftover.
    const Case cases[] = {
        {"at the limit", "12345678\r\nab\r\n", {"12345678", "ab"}, 14, ""},
        {"one over", "ab\r\n123456789\r\ncd\r\n", {"ab"}, 4, "Ошибка2"},
        {"over without its line end yet", "ab\r\n123456789", {"ab"}, 4, "Ошибка2"},
        {"at the limit without its line end yet", "ab\r\n12345678\r", {"ab"}, 4, ""},
        {"over and never ended", std::string(100, 'x'), {}, 0, "Ошибка2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Split s = split(c.log, 0, 8);
        EXPECT_EQ(s.records, c.records);
        EXPECT_EQ(s.outcome.nextOffset, c.nextOffset);
        EXPECT_EQ(s.outcome.formatErrorCaption, c.caption);
    }
}

// A log of hundreds of megabytes without a line end was held whole in memory.
TEST(RecordSplitting, ALogWithoutLineEndsIsReadInBoundedMemory) {
    // A 14-byte first record, then zeros up to 512 MiB with no line end, split with the default
    // length limit. The split must hand out the first record and stop with "Ошибка2" at offset 14
    // within 32 MiB of address space.
    test::TempDir dir;
    const std::string path = dir.write("a.log", "15/03/03 101\r\n");
    std::filesystem::resize_file(path, 512 << 20);  // sparse zeros: no disk is used
    const File file = File::openForReading(path);
    // The limit is set after the file is written and opened, so that setup is not counted against
    // it.
    const test::AddressSpaceLimit limit(32 << 20);
    if (!limit.set()) GTEST_SKIP() << "the address space cannot be limited here";
    Records records;
    const auto out = splitRecords(
        file, file.size(), 0, [&](std::string_view r) { records.emplace_back(r); }, [](int) {});
    EXPECT_EQ(records, Records{"15/03/03 101"});
    EXPECT_EQ(out.nextOffset, 14);
    EXPECT_EQ(out.formatErrorCaption, "Ошибка2");
}

TEST(RecordSplitting, FileShorterThanTheSizeTakenStopsAtItsEnd) {
    test::TempDir dir;
    const std::string path = dir.write("a.log", "ab\r\ncd");
    const File file = File::openForReading(path);
    Records records;
    // The size passed is 100 but the file holds 6 bytes; the split stops at the real end, hands
    // out "ab", leaves "cd" and reports no fault.
    const auto out = splitRecords(
        file, 100, 0, [&](std::string_view r) { records.emplace_back(r); }, [](int) {});
    EXPECT_EQ(records, Records{"ab"});
    EXPECT_EQ(out.nextOffset, 4);
    EXPECT_TRUE(out.ok());
}

}  // namespace
}  // namespace velmora
