// Rows edited in place reach the file in blocks: reads see the edits at once, the file gets
// them at the next safe point, and a write the disk refuses part-way leaves every row either
// wholly new or wholly old, with the index built from what the file holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbase/dbf_file.h"
#include "dbase/field_value.h"
#include "dbase/mdx_index.h"
#include "dbase/table.h"
#include "support/file_size_limit.h"
#include "support/fixed_today.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

const std::vector<FieldDef> kFields = {FieldDef::character("In_Num", 10),
                                       FieldDef::character("Place", 20)};
const std::vector<IndexDef> kIndex = {{"Ind", "In_Num", false}};

class RewriteBlockTest : public ::testing::Test {
protected:
    // A closed table of `rows` rows: In_Num "1", "2", ..., Place "old".
    void make(int rows) {
        Table t({}, test::fixedToday);
        t.create(path(), kFields, kIndex);
        for (int i = 1; i <= rows; ++i) {
            t.append();
            t.setText(0, std::to_string(i));
            t.setText(1, "old");
            ASSERT_TRUE(t.post());
        }
        t.close();
        const std::string bytes = m_dir.read("t.dbf");
        m_headerLength = static_cast<unsigned char>(bytes[8]) |
                         static_cast<std::size_t>(static_cast<unsigned char>(bytes[9])) << 8;
    }
    std::string path() const { return m_dir.file("t.dbf"); }
    std::string fileBytes() const { return m_dir.read("t.dbf"); }
    std::size_t recordStart(std::uint32_t record) const {
        return m_headerLength + (record - 1) * kRecordLength;
    }
    // Record `record` as the file holds it.
    std::string stored(const std::string& file, std::uint32_t record) const {
        return file.substr(recordStart(record), kRecordLength);
    }
    void edit(Table& t, std::uint32_t record, const std::string& inNum, const std::string& place) {
        t.edit(record);
        t.setText(0, inNum);
        t.setText(1, place);
        ASSERT_TRUE(t.post());
    }

    static constexpr std::size_t kRecordLength = 31;
    test::TempDir m_dir;
    std::size_t m_headerLength = 0;
};

TEST_F(RewriteBlockTest, EditsShowAtOnceAndReachTheFileAtTheSafePoint) {
    make(8);
    const std::string before = fileBytes();
    Table t({}, test::fixedToday);
    t.open(path(), OpenMode::Writable);
    // Out of order, with gaps: 2 and 3 in one block, 5 joining it over 4, 1 starting another.
    edit(t, 2, "2", "two");
    edit(t, 3, "3", "three");
    edit(t, 5, "5", "five");
    edit(t, 1, "1", "one");
    edit(t, 3, "3", "three again");
    const std::vector<std::string> expected = {"one",  "two", "three again", "old",
                                               "five", "old", "old",         "old"};
    for (std::uint32_t r = 1; r <= 8; ++r) EXPECT_EQ(t.view(r, 1), expected[r - 1]) << r;
    t.setFilter("Place='old'");
    t.setFiltered(true);
    EXPECT_EQ(t.rowCount(), 4u) << "the filter reads the edited rows";
    t.setFiltered(false);

    t.flush();
    const std::string after = fileBytes();
    EXPECT_EQ(after.size(), before.size());
    for (std::uint32_t r = 1; r <= 8; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(dbf::trimTrailing(stored(after, r).substr(11)), expected[r - 1]);
        if (expected[r - 1] == "old") {
            EXPECT_EQ(stored(after, r), stored(before, r));
        }
    }
    t.close();
    t.open(path());
    for (std::uint32_t r = 1; r <= 8; ++r) EXPECT_EQ(t.view(r, 1), expected[r - 1]) << r;
}

// The disk refuses the block's write at a point inside or between records. Every record
// before the record it cut holds its new bytes, that record and those after it their old ones,
// and the index, which the edits changed, is built again from what the file holds.
TEST_F(RewriteBlockTest, AWriteCutPartWayLeavesNoRecordHalfWritten) {
    struct Case {
        const char* where;
        std::size_t offsetInRecord3;
        std::uint32_t firstOld;
    };
    const Case cases[] = {{"at the start of record 3", 0, 3},
                          {"inside In_Num of record 3", 4, 3},
                          {"inside Place of record 3", 20, 3},
                          {"at the last byte of record 3", kRecordLength - 1, 3},
                          {"at the start of record 4", kRecordLength, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        make(5);
        const std::string before = fileBytes();
        Table t({}, test::fixedToday);
        t.open(path(), OpenMode::Writable);
        for (std::uint32_t r = 1; r <= 5; ++r) edit(t, r, "n" + std::to_string(r), "new");
        {
            test::FileSizeLimit limit(recordStart(3) + c.offsetInRecord3);
            try {
                t.flush();
                ADD_FAILURE() << "the write did not fail";
            } catch (const RewriteFailed& e) {
                EXPECT_EQ(e.firstRecord(), c.firstOld);
            }
        }
        const std::string after = fileBytes();
        for (std::uint32_t r = 1; r <= 5; ++r) {
            SCOPED_TRACE(r);
            if (r < c.firstOld) {
                EXPECT_EQ(t.view(r, 0), "n" + std::to_string(r));
                EXPECT_EQ(dbf::trimTrailing(stored(after, r).substr(1, 10)),
                          "n" + std::to_string(r));
            } else {
                EXPECT_EQ(t.view(r, 0), std::to_string(r));
                EXPECT_EQ(stored(after, r), stored(before, r));
            }
        }
        t.close();

        MdxIndex index;
        index.open(m_dir.file("t.mdx"), false);
        std::vector<std::string> indexed(5);
        for (auto& [key, record] : index.walk(0)) indexed.at(record - 1) = dbf::trimTrailing(key);
        t.open(path());
        for (std::uint32_t r = 1; r <= 5; ++r) EXPECT_EQ(indexed[r - 1], t.view(r, 0)) << r;
        t.close();
    }
}

}  // namespace
}  // namespace velmora
