/*
 * Tests MdxIndex against index files in temporary folders. The fixture creates a one-tag index,
 * adds keys through a fresh open and close each time, and reads the entries back through a
 * separate read-only open, so most checks are round trips through the disk. Expected entries are
 * blank-padded keys with record numbers, sorted by keyOrder into the order the index must give.
 * Some tests read or patch the file's bytes with le32 and putLe32, turning block numbers from the
 * file into byte offsets (times 512), to check the layout or to plant damage. Each test gets its
 * own empty folder from the fixture.
 */
#include "dbase/mdx_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "platform/error.h"
#include "support/file_size_limit.h"
#include "support/fixed_today.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using Entries = std::vector<std::pair<std::string, std::uint32_t>>;

constexpr int kWidth = 20;
/// The table's record count given on opening, where the test is not about it.
constexpr std::uint32_t kRecords = 1000000;

// Cuts the text to `width`, then fills it with blanks up to `width`: padded("AB") is "AB" and 18
// blanks, and a 25-character text keeps its first 20. Expected keys go through this because the
// index stores and returns keys at the tag's full width.
std::string padded(std::string_view text, int width = kWidth) {
    std::string s(text.substr(0, static_cast<std::size_t>(width)));
    s.resize(static_cast<std::size_t>(width), ' ');
    return s;
}

// The order the index must give: raw unsigned bytes of the padded key, then record number.
Entries keyOrder(Entries entries) {
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        // Compares a.first.size() bytes, so both keys must have the same width, which padded()
        // gives. memcmp compares unsigned bytes, so 0xC0 sorts after 'Z'.
        const int c = std::memcmp(a.first.data(), b.first.data(), a.first.size());
        return c != 0 ? c < 0 : a.second < b.second;
    });
    return entries;
}

std::uint32_t le32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    // Little-endian: the byte at at+3 goes in first and ends up highest. Bytes 01 02 00 00 give
    // 0x0201 = 513.
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

void putLe32(std::string& b, std::size_t at, std::uint32_t v) {
    // Stores the lowest byte first, the inverse of le32. The string must already hold at+4 bytes.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i) & 0xFF);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
    // trunc makes the new bytes replace the whole file rather than overwrite its start.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class MdxIndexTest : public ::testing::Test {
protected:
    test::TempDir m_dir;
    // Initialised after m_dir because members are built in declaration order, so the folder exists
    // before it is asked for a file name.
    std::string m_path = m_dir.file("CALLS.mdx");

    // One non-unique tag of width kWidth, matching padded()'s default.
    void createCallIndex() {
        MdxIndex::create(m_path, "CALLS", {{"Ind", "In_Num", kWidth, false}}, 0xC9, test::kToday);
    }

    // Opens the index, adds `keys` as records first..first+n-1 and closes it.
    void append(const std::vector<std::string>& keys, std::uint32_t first = 1) {
        // A new index per call, so each call's entries are written at close and read back from the
        // file by the next open.
        MdxIndex index;
        index.open(m_path, true, kRecords);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_TRUE(index.insert(0, keys[i], first + static_cast<std::uint32_t>(i)));
        }
        index.close();
    }

    Entries walkFile(std::size_t tag = 0) {
        MdxIndex index;
        // Opened read-only, so a walk cannot change the file a later check reads.
        index.open(m_path, false, kRecords);
        return index.walk(tag);
    }
};

TEST_F(MdxIndexTest, EmptyIndexHasItsTagsAndTheTableLanguage) {
    MdxIndex::create(m_path, "CODES",
                     {{"PrInd", "City_Code", 20, true}, {"Zone_Ind", "Keys", 40, false}}, 0xC9,
                     test::kToday);
    MdxIndex index;
    index.open(m_path, false, kRecords);
    ASSERT_EQ(index.tags().size(), 2u);
    // Tag names come back upper-cased while field names keep their case, and tagIndex matches
    // names ignoring case, returning -1 when none matches.
    EXPECT_EQ(index.tags()[0].name, "PRIND");
    EXPECT_EQ(index.tags()[0].field, "City_Code");
    EXPECT_TRUE(index.tags()[0].unique);
    EXPECT_EQ(index.tags()[1].name, "ZONE_IND");
    EXPECT_EQ(index.tags()[1].keyLength, 40);
    EXPECT_FALSE(index.tags()[1].unique);
    EXPECT_EQ(index.tagIndex("zone_ind"), 1);
    EXPECT_EQ(index.tagIndex("Ind"), -1);
    EXPECT_EQ(index.language(), 0xC9);
    EXPECT_TRUE(index.walk(0).empty());
    EXPECT_EQ(index.highestRecord(), 0u);

    const std::string bytes = readFile(m_path);
    // The index name sits at byte 4 and is followed by a NUL byte.
    EXPECT_EQ(bytes.substr(4, 6), std::string("CODES\0", 6));
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[31]), 0xC9);
    // The count at byte 32 times 512 must equal the file size, so the file is a whole number of
    // 512-byte blocks.
    EXPECT_EQ(le32(bytes, 32) * 512, bytes.size()) << "page count in the header";
}

// Raw bytes of the blank-padded key: "10" before "9", a control byte before the padding
// blank, cp1251 letters after every ASCII character; duplicates by record number.
TEST_F(MdxIndexTest, WalksInRawKeyOrderWithDuplicatesByRecordNumber) {
    const std::vector<std::string> keys = {"9",   "10", "201", "AB", "AB\x01", "\xC0\xE1\xE2",
                                           "201", "",   "Z",   "10", "9",      "201"};
    createCallIndex();
    append(keys);

    Entries expected;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Key i is record i+1, the numbering append() uses when it starts at 1.
        expected.emplace_back(padded(keys[i]), static_cast<std::uint32_t>(i + 1));
    }
    const Entries walked = walkFile();
    EXPECT_EQ(walked, keyOrder(expected));
    EXPECT_EQ(walked.front().first, padded("")) << "a blank key first";
    EXPECT_EQ(walked[1].first, padded("10"));
    EXPECT_EQ(walked.back().first, padded("\xC0\xE1\xE2"));
}

TEST_F(MdxIndexTest, AppendsAfterReopenAndEditsKeepKeyOrder) {
    createCallIndex();
    append({"300", "100", "200"});
    // These become records 4 ("100") and 5 ("050"), so "100" is now held by records 2 and 4.
    append({"100", "050"}, 4);

    MdxIndex index;
    index.open(m_path, true, kRecords);
    EXPECT_EQ(index.highestRecord(), 5u);
    EXPECT_TRUE(index.replace(0, "300", "000", 1));
    // The old key may be given padded or unpadded. Record 4's "100" becomes "999", while record 2
    // keeps its "100".
    EXPECT_TRUE(index.replace(0, padded("100"), "999", 4));
    EXPECT_TRUE(index.replace(0, "200", "200", 3)) << "an edit that keeps the key";
    // Record 2's key is "100", so an old key that does not match it throws instead of returning
    // false.
    EXPECT_THROW(index.replace(0, "777", "888", 2), EngineError) << "not the record's key";
    EXPECT_THROW(index.insert(0, "123", 2), EngineError) << "record 2 has its entry";
    index.close();

    EXPECT_EQ(walkFile(), (Entries{{padded("000"), 1},
                                   {padded("050"), 5},
                                   {padded("100"), 2},
                                   {padded("200"), 3},
                                   {padded("999"), 4}}));
}

TEST_F(MdxIndexTest, UniqueTagRefusesADuplicateOnInsertAndOnEdit) {
    MdxIndex::create(m_path, "Indexes", {{"Zone_Ind", "Keys", 40, true}}, 0xC9, test::kToday);
    MdxIndex index;
    index.open(m_path, true, kRecords);
    EXPECT_TRUE(index.insert(0, "1", 1));
    EXPECT_TRUE(index.insert(0, "2", 2));
    // On a unique tag a duplicate comes back as false, not as an exception, and no entry is added.
    EXPECT_FALSE(index.insert(0, "1", 3));
    EXPECT_FALSE(index.insert(0, padded("1", 40), 3)) << "padded or not, the same key";
    EXPECT_TRUE(index.insert(0, "", 3));
    // "" and "   " both pad to an all-blank key, so record 3 already holds it.
    EXPECT_FALSE(index.insert(0, "   ", 4)) << "a blank key is a key too";
    EXPECT_FALSE(index.replace(0, "2", "1", 2));
    index.close();

    index.open(m_path, true, kRecords);
    // Uniqueness is checked against entries read back from the file, not only against those added
    // since opening.
    EXPECT_FALSE(index.insert(0, "2", 4)) << "still refused after reopening";
    EXPECT_TRUE(index.replace(0, "2", "3", 2));
    EXPECT_TRUE(index.insert(0, "2", 4)) << "the key left free by the edit";
    EXPECT_TRUE(index.contains(0, "3"));
    EXPECT_FALSE(index.contains(0, "4"));
    index.close();

    EXPECT_EQ(walkFile(), (Entries{{padded("", 40), 3},
                                   {padded("1", 40), 1},
                                   {padded("2", 40), 4},
                                   {padded("3", 40), 2}}));
}

// Every reopening reads the tree back, so a round trip checks writer and reader together;
// the root's depth shows the tree really has interior levels.
TEST_F(MdxIndexTest, HundredThousandKeysMakeAMultiLevelTree) {
    std::mt19937 random(7);
    std::vector<std::string> keys;
    Entries expected;
    for (std::uint32_t r = 1; r <= 100000; ++r) {
        // Values below 50000 across 100000 records, so most keys repeat and ordering by record
        // number is exercised.
        keys.push_back(std::to_string(random() % 50000));
        expected.emplace_back(padded(keys.back()), r);
    }
    createCallIndex();
    append(keys);
    EXPECT_EQ(walkFile(), keyOrder(expected));

    const std::string bytes = readFile(m_path);
    // The block number at byte 544 locates the tag's header, whose first four bytes give the root
    // node's block.
    const std::size_t tagHeader = le32(bytes, 544) * 512;
    std::size_t node = le32(bytes, tagHeader) * 512;
    const std::uint32_t perBlock = static_cast<std::uint8_t>(bytes[tagHeader + 14]);
    EXPECT_EQ(perBlock, 42u);
    int levels = 1;
    for (;;) {
        // A node starts with its entry count; entries of 24 bytes (a 4-byte record number, then
        // the 20-byte key) begin at byte 8.
        const std::uint32_t count = le32(bytes, node);
        // A node is taken as interior when the slot just after its last entry holds a nonzero
        // value. A node with all 42 entries has no such slot and counts as a leaf.
        const bool interior = count < perBlock && le32(bytes, node + 8 + count * 24) != 0;
        if (!interior) break;
        ++levels;
        // Descends through the first slot's number, read as a block number, until a leaf is
        // reached.
        node = le32(bytes, node + 8) * 512;
    }
    EXPECT_EQ(levels, 4);  // 2381 leaves, 57 and 2 interior nodes, the root
}

TEST_F(MdxIndexTest, BuildRefillsATagAndReportsRecordsAUniqueTagLeavesOut) {
    MdxIndex::create(m_path, "Codes", {{"PrInd", "City_Code", 20, true}}, 0xC9, test::kToday);
    const std::vector<std::string> codes = {"495", "812", "495", "343", "812"};
    MdxIndex index;
    index.open(m_path, true, kRecords);
    // This stale entry must not survive build, which refills the whole tag.
    EXPECT_TRUE(index.insert(0, "stale", 1));
    const std::vector<std::uint32_t> refused =
        index.build(0, 5, [&](std::uint32_t r) -> std::string_view { return codes[r - 1]; });
    // On the unique tag, records 3 and 5 repeat the codes of records 1 and 2; the lower record
    // keeps the key and the others are reported.
    EXPECT_EQ(refused, (std::vector<std::uint32_t>{3, 5}));
    index.close();
    EXPECT_EQ(walkFile(), (Entries{{padded("343"), 4}, {padded("495"), 1}, {padded("812"), 2}}));
}

TEST_F(MdxIndexTest, TruncateForgetsRecordsAWriteLost) {
    createCallIndex();
    append({"1", "2", "3", "4"});
    MdxIndex index;
    index.open(m_path, true, kRecords);
    // Drops the entries of records 3 and 4, so record 3 is free to be inserted again.
    index.truncate(2);
    EXPECT_EQ(index.highestRecord(), 2u);
    EXPECT_TRUE(index.insert(0, "9", 3));
    index.close();
    EXPECT_EQ(walkFile(), (Entries{{padded("1"), 1}, {padded("2"), 2}, {padded("9"), 3}}));
}

// Appends take a shorter way while records come one after another with keys of the full
// length; whatever else is done to the tag in between must leave every entry in place.
TEST_F(MdxIndexTest, ARunOfAppendsInterruptedByAnyChangeKeepsEveryEntry) {
    struct Case {
        const char* what;
        // Changes the open index after records 1-3 and the expected entries with it; returns
        // the next record to append.
        std::function<std::uint32_t(MdxIndex&, Entries&)> change;
    };
    // Keys are padded to the full width, so plain appends of records in order use the shorter way.
    // Only "a short key" breaks the full length.
    const auto key = [](std::uint32_t recno) { return padded("K" + std::to_string(recno % 4)); };
    const std::vector<Case> cases = {
        {"nothing", [](MdxIndex&, Entries&) { return 4u; }},
        {"cut back",
         [](MdxIndex& index, Entries& expected) {
             index.truncate(2);
             expected.pop_back();
             return 3u;
         }},
        {"cut back to nothing",
         [](MdxIndex& index, Entries& expected) {
             // With every record gone the run starts again at record 1, and no record is left to
             // test a repeat insert on.
             index.truncate(0);
             expected.clear();
             return 1u;
         }},
        {"flushed",
         [](MdxIndex& index, Entries&) {
             index.flush();
             return 4u;
         }},
        {"looked up",
         [&](MdxIndex& index, Entries&) {
             EXPECT_TRUE(index.contains(0, key(2)));
             return 4u;
         }},
        {"a key edited",
         [](MdxIndex& index, Entries& expected) {
             // The old key is given already padded.
             EXPECT_TRUE(index.replace(0, expected[0].first, "Z", 1));
             expected[0].first = padded("Z");
             return 4u;
         }},
        {"rebuilt",
         [](MdxIndex& index, Entries& expected) {
             index.build(0, 2,
                         [](std::uint32_t r) -> std::string_view { return r == 1 ? "B1" : "B2"; });
             expected = {{padded("B1"), 1}, {padded("B2"), 2}};
             return 3u;
         }},
        {"a record out of turn",
         [&](MdxIndex& index, Entries& expected) {
             EXPECT_TRUE(index.insert(0, key(10), 10));
             expected.emplace_back(key(10), 10);
             return 11u;
         }},
        {"a short key",
         [](MdxIndex& index, Entries& expected) {
             // Record 4 comes next in turn, but its key is not full length, so it takes the
             // ordinary way.
             EXPECT_TRUE(index.insert(0, "S", 4));
             expected.emplace_back(padded("S"), 4);
             return 5u;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case calls create again on the same path and adds records 1-3 to a fresh index.
        createCallIndex();
        MdxIndex index;
        index.open(m_path, true, kRecords);
        Entries expected;
        for (std::uint32_t r = 1; r <= 3; ++r) {
            EXPECT_TRUE(index.insert(0, key(r), r));
            expected.emplace_back(key(r), r);
        }
        const std::uint32_t next = c.change(index, expected);
        // The record just before `next` holds an entry after every change, so adding it again must
        // throw. For "a record out of turn" that is record 10.
        if (next > 1) {
            EXPECT_THROW(index.insert(0, key(next - 1), next - 1), EngineError)
                << "the last record has its entry";
        }
        for (std::uint32_t r = next; r < next + 3; ++r) {
            EXPECT_TRUE(index.insert(0, key(r), r));
            expected.emplace_back(key(r), r);
        }
        // Checked both in memory while still open and again from the file after closing.
        EXPECT_EQ(index.walk(0), keyOrder(expected));
        index.close();
        EXPECT_EQ(walkFile(), keyOrder(expected));
    }
}

// A safe point: what was flushed is on disk, whole, while the writer goes on.
TEST_F(MdxIndexTest, FlushLeavesACompleteFileWhileStillOpen) {
    createCallIndex();
    MdxIndex writer;
    writer.open(m_path, true, kRecords);
    writer.insert(0, "B", 1);
    writer.insert(0, "A", 2);
    writer.flush();
    writer.insert(0, "C", 3);
    // A second, read-only open sees exactly what the flush wrote: A and B but not C, which came
    // after it.
    EXPECT_EQ(walkFile(), (Entries{{padded("A"), 2}, {padded("B"), 1}}));
    writer.close();
    EXPECT_EQ(walkFile().size(), 3u);
}

TEST_F(MdxIndexTest, ReadOnlyIndexRefusesChangesAndWritesNothing) {
    createCallIndex();
    append({"1"});
    const std::string before = readFile(m_path);
    MdxIndex index;
    index.open(m_path, false, kRecords);
    EXPECT_TRUE(index.contains(0, "1"));
    EXPECT_THROW(index.insert(0, "2", 2), EngineError);
    EXPECT_THROW(index.replace(0, "1", "2", 1), EngineError);
    index.close();
    // Byte-for-byte unchanged, so closing a read-only index writes nothing, not even a header.
    EXPECT_EQ(readFile(m_path), before);
}

TEST_F(MdxIndexTest, BadTagDefinitionsAreRefused) {
    const std::vector<std::vector<TagDef>> cases = {
        {},
        {{"", "In_Num", 20, false}},
        {{"ELEVENCHARS", "In_Num", 20, false}},
        {{"Ind", "", 20, false}},
        {{"Ind", "In_Num", 0, false}},
        {{"Ind", "Name", 101, false}},
        {{"Ind", "In_Num", 20, false}, {"IND", "Ext_Line", 20, false}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(MdxIndex::create(m_path, "T", cases[i], 0xC9, test::kToday), EngineError);
        // A refused create leaves no file behind.
        EXPECT_FALSE(std::filesystem::exists(m_path));
    }
}

// Each damage is refused with the file's name, on open or when the entries are read; none
// crashes or loops.
TEST_F(MdxIndexTest, DamagedFilesAreRefusedNamingTheFile) {
    createCallIndex();
    append({"5", "3", "8", "1"});
    const std::string good = readFile(m_path);
    const std::size_t tagHeader = le32(good, 544) * 512;
    const std::size_t root = le32(good, tagHeader) * 512;
    // With one leaf as root, its entries start at root + 8 and every damage below lands in that
    // block.
    ASSERT_EQ(le32(good, root), 4u) << "one leaf holding every key";

    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    const std::vector<Case> cases = {
        {"empty file", [](std::string& b) { b.clear(); }},
        {"cut inside the header", [](std::string& b) { b.resize(1000); }},
        {"not version 2", [](std::string& b) { b[0] = 3; }},
        {"other block size",
         [](std::string& b) {
             // Bytes 22-23 hold a 16-bit value, lowest byte first.
             b[22] = 0;
             b[23] = 2;
         }},
        {"too many tags", [](std::string& b) { b[28] = 48; }},
        {"tag header past the end", [](std::string& b) { putLe32(b, 544, 99999); }},
        {"numeric key", [&](std::string& b) { b[tagHeader + 9] = 'N'; }},
        {"key length zero", [&](std::string& b) { b[tagHeader + 12] = 0; }},
        {"root past the end", [&](std::string& b) { putLe32(b, tagHeader, 88888); }},
        {"root inside the file header", [&](std::string& b) { putLe32(b, tagHeader, 1); }},
        {"count above the block", [&](std::string& b) { putLe32(b, root, 43); }},
        {"keys out of order", [&](std::string& b) { b[root + 8 + 4] = '9'; }},
        {"record number zero", [&](std::string& b) { putLe32(b, root + 8 + 24, 0); }},
        {"record twice", [&](std::string& b) { putLe32(b, root + 8 + 24, le32(b, root + 8)); }},
        {"record past the table", [&](std::string& b) { putLe32(b, root + 8, 4000000000u); }},
        {"node pointing at itself",
         [&](std::string& b) {
             putLe32(b, root, 1);
             // Count 1, with both slot 0 and the slot after it naming the root's own block, makes
             // the root look interior with itself as its child; the reader must refuse it rather
             // than descend forever.
             putLe32(b, root + 8, static_cast<std::uint32_t>(root / 512));
             putLe32(b, root + 8 + 24, static_cast<std::uint32_t>(root / 512));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        c.damage(bytes);
        writeFile(m_path, bytes);
        try {
            MdxIndex index;
            index.open(m_path, true, kRecords);
            index.walk(0);
            ADD_FAILURE() << "accepted";
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find(m_path), std::string::npos) << e.what();
        }
        EXPECT_EQ(readFile(m_path), bytes) << "nothing written to a damaged file";
    }

    std::string farRecord = good;
    // The fourth entry's record number. With no record count given on opening, the limit cannot
    // come from the table.
    putLe32(farRecord, root + 8 + 3 * 24, 4000000000u);
    writeFile(m_path, farRecord);
    MdxIndex uncounted;
    uncounted.open(m_path, false);
    EXPECT_THROW(uncounted.walk(0), EngineError) << "no memory claimed for 4e9 records";
}

// What the table does on finding its index damaged or behind it: refill the tags from the
// records, which are the truth.
TEST_F(MdxIndexTest, BuildMendsADamagedTagWithoutReadingIt) {
    createCallIndex();
    append({"5", "3", "8"});
    std::string bytes = readFile(m_path);
    // The tag header's block, then the root's block, both converted to byte offsets.
    const std::size_t root = le32(bytes, le32(bytes, 544) * 512) * 512;
    bytes[root + 8 + 4] = '9';  // the first key now sorts after the second
    writeFile(m_path, bytes);

    const std::vector<std::string> records = {"5", "3", "8", "1"};
    MdxIndex index;
    index.open(m_path, true, 4);
    // Reading the highest record needs the damaged tag, so it throws; the index stays open for
    // build.
    EXPECT_THROW(index.highestRecord(), EngineError);
    // build refills tag 0 from records 1-4 without reading the old entries, so the damage never
    // gets in its way.
    index.build(0, 4, [&](std::uint32_t r) -> std::string_view { return records[r - 1]; });
    EXPECT_EQ(index.highestRecord(), 4u);
    index.close();
    EXPECT_EQ(walkFile(),
              (Entries{{padded("1"), 4}, {padded("3"), 2}, {padded("5"), 1}, {padded("8"), 3}}));
}

// Entries past the memory budget go to a scratch file beside the index; when it cannot be
// written, the entry that needed room is refused, and the index goes on holding exactly the
// entries it took.
TEST_F(MdxIndexTest, AnEntryThatFindsNoRoomOnTheDiskIsNotTaken) {
    createCallIndex();
    // A 2048-byte memory budget pushes entries to the scratch file after only a few, so the size
    // limit is reached early.
    MdxIndex index(2048);
    index.open(m_path, true, kRecords);
    Entries taken;
    std::uint32_t recno = 1;
    {
        // While this is in scope, writes past 4096 bytes fail, so one of the scratch file's writes
        // fails. The limit is lifted at the closing brace, before the later checks.
        const test::FileSizeLimit limit(4096);
        try {
            for (; recno <= 5000; ++recno) {
                const std::string key = std::to_string(recno * 7919 % 300);
                index.insert(0, key, recno);
                taken.emplace_back(padded(key), recno);
            }
            ADD_FAILURE() << "every entry was taken";
        } catch (const EngineError& e) {
            // The error names the folder holding the scratch file.
            EXPECT_NE(std::string(e.what()).find(m_dir.path()), std::string::npos) << e.what();
        }
    }
    EXPECT_GT(taken.size(), 0u);
    // recno stops at the refused record, since the loop never advanced past it, so the highest
    // record is the one before it.
    EXPECT_EQ(index.highestRecord(), recno - 1);
    EXPECT_EQ(index.walk(0), keyOrder(taken));
    // The refused record number is free, and with the limit lifted it is taken.
    index.insert(0, "last", recno);
    taken.emplace_back(padded("last"), recno);
    index.close();
    EXPECT_EQ(walkFile(), keyOrder(taken));
}

TEST_F(MdxIndexTest, MissingFileIsRefusedNamingIt) {
    MdxIndex index;
    try {
        index.open(m_path, false, kRecords);
        ADD_FAILURE() << "opened";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find(m_path), std::string::npos) << e.what();
    }
    // A failed open leaves the index closed.
    EXPECT_FALSE(index.isOpen());
}

}  // namespace
}  // namespace velmora
