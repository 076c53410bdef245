// What other programs read of a table is never ahead of the disk, and what this engine reads
// of a table another program changes never ends the process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dbase/dbf_file.h"
#include "dbase/field_value.h"
#include "dbase/mdx_index.h"
#include "dbase/table.h"
#include "platform/error.h"
#include "platform/file.h"
#include "support/fixed_today.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

const std::vector<FieldDef> kFields = {FieldDef::date("Date"), FieldDef::character("In_Num", 20),
                                       FieldDef::character("Place", 20)};
const std::vector<IndexDef> kInd = {{"Ind", "In_Num", false}};

void add(Table& t, const std::string& inNum) {
    t.append();
    t.setText(t.field("In_Num"), inNum);
    ASSERT_TRUE(t.post());
}

char indexFlag(const std::string& dbf) {
    std::string head(29, '\0');
    File::openForReading(dbf).readAt(head.data(), head.size(), 0);
    return head[28];
}

// The record numbers of a tag's entries as the index file holds them, in key order.
std::vector<std::uint32_t> indexed(const std::string& mdx, const char* tag) {
    MdxIndex index;
    index.open(mdx, false);
    std::vector<std::uint32_t> records;
    for (const auto& entry : index.walk(static_cast<std::size_t>(index.tagIndex(tag))))
        records.push_back(entry.second);
    return records;
}

class TableSafetyTest : public ::testing::Test {
protected:
    // A table of `rows` rows, In_Num "1", "2", ..., with its index written and flagged.
    void makeTable(int rows, const std::vector<IndexDef>& indexes = kInd) {
        Table t({}, test::fixedToday);
        t.create(path, kFields, indexes);
        for (int i = 1; i <= rows; ++i) add(t, std::to_string(i));
        t.close();
        ASSERT_EQ(indexFlag(path), indexes.empty() ? 0 : 1);
    }

    test::TempDir dir;
    std::string path = dir.file("calls.dbf");
    std::string mdx = dir.file("calls.mdx");
    Table t{{}, test::fixedToday};
};

TEST_F(TableSafetyTest, TheIndexFlagIsClearFromTheFirstChangeUntilTheIndexIsWritten) {
    makeTable(2);
    t.open(path, OpenMode::Writable);
    EXPECT_EQ(indexFlag(path), 1) << "opening for writing changes nothing";
    t.edit(1);
    t.setText(t.field("Place"), "Москва");
    ASSERT_TRUE(t.post());
    EXPECT_EQ(indexFlag(path), 1) << "an edit that keeps every key keeps the index true";

    add(t, "3");
    EXPECT_EQ(indexFlag(path), 0) << "the row may reach the file before the index";
    t.flush();
    EXPECT_EQ(indexFlag(path), 1);
    EXPECT_EQ(indexed(mdx, "Ind").size(), 3u);

    t.edit(2);
    t.setText(t.field("In_Num"), "20");
    ASSERT_TRUE(t.post());
    EXPECT_EQ(indexFlag(path), 0) << "a key changed in place";
    t.close();
    EXPECT_EQ(indexFlag(path), 1);
}

TEST_F(TableSafetyTest, AnIndexThatCannotBeWrittenLeavesTheFlagClearAndIsMendedLater) {
    makeTable(2);
    // The index is replaced through a temporary file beside it; a folder in its way makes
    // that fail as an unwritable folder would.
    dir.write("calls.mdx.tmp/blocked", "");
    t.open(path, OpenMode::Writable);
    add(t, "3");
    EXPECT_THROW(t.close(), EngineError);
    EXPECT_EQ(indexFlag(path), 0);
    EXPECT_EQ(indexed(mdx, "Ind").size(), 2u) << "the old index file stays as it was";

    std::filesystem::remove_all(dir.file("calls.mdx.tmp"));
    t.open(path, OpenMode::Writable);
    add(t, "4");
    t.close();
    EXPECT_EQ(indexFlag(path), 1);
    EXPECT_EQ(indexed(mdx, "Ind"), (std::vector<std::uint32_t>{1, 2, 3, 4}));
}

// A run killed after it cleared the flag and wrote rows leaves the index file behind the
// rows; the next writing session takes the index back with its tags, a unique one too.
TEST_F(TableSafetyTest, AnIndexLeftBehindByAStoppedRunIsTakenBackAndRebuilt) {
    makeTable(1, {{"PrInd", "In_Num", true}});
    {
        DbfFile f;
        f.open(path, true);
        f.setProductionIndex(false);
        std::string record(f.header().recordLength, ' ');
        for (const char* code : {"2", "3"}) {
            dbf::putText(f.header().fields[1], record.data(), code);
            f.append(record.data());
        }
        f.close();
    }
    t.open(path, OpenMode::Writable);
    t.append();
    t.setText(t.field("In_Num"), "3");
    EXPECT_FALSE(t.post()) << "the unique tag knows the rows written behind it";
    add(t, "4");
    t.close();
    EXPECT_EQ(indexFlag(path), 1);
    EXPECT_EQ(indexed(mdx, "PrInd"), (std::vector<std::uint32_t>{1, 2, 3, 4}));

    // A session that changes nothing takes nothing back.
    Table other({}, test::fixedToday);
    other.open(path, OpenMode::Writable);
    other.close();
    EXPECT_EQ(indexFlag(path), 1);
}

TEST_F(TableSafetyTest, EnsureIndexesBuildsAnIndexOfAnotherDefinitionAnew) {
    struct Case {
        const char* name;
        std::vector<IndexDef> existing;  // empty: no index at all
        bool damageHeader;
    };
    const Case cases[] = {
        {"the same definition", kInd, false},
        {"unique", {{"Ind", "In_Num", true}}, false},
        {"on another field", {{"Ind", "Place", false}}, false},
        {"another name", {{"Other", "In_Num", false}}, false},
        {"two tags", {{"Ind", "In_Num", false}, {"P", "Place", false}}, false},
        {"no index", {}, false},
        {"damaged header", kInd, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(mdx);
        makeTable(0, c.existing);
        {
            // Rows a unique tag would not all take, written past whatever index there is.
            DbfFile fill;
            fill.open(path, true);
            std::string record(fill.header().recordLength, ' ');
            for (const char* n : {"7", "7", "5"}) {
                dbf::putText(fill.header().fields[1], record.data(), n);
                fill.append(record.data());
            }
            fill.close();
        }
        if (c.damageHeader) {
            File f = File::openForWriting(mdx);
            ASSERT_EQ(f.writeAt("garbage", 7, 0), 7u);
        }
        t.open(path, OpenMode::Writable);
        t.ensureIndexes(kInd);
        add(t, "6");
        t.close();
        EXPECT_EQ(indexFlag(path), 1);
        MdxIndex index;
        index.open(mdx, false);
        ASSERT_EQ(index.tags().size(), 1u);
        EXPECT_EQ(index.tags()[0].name, "IND");
        EXPECT_FALSE(index.tags()[0].unique);
        EXPECT_EQ(indexed(mdx, "Ind"), (std::vector<std::uint32_t>{3, 4, 1, 2}));
    }
}

TEST_F(TableSafetyTest, ATableCutShortWhileItIsReadIsAnErrorNotTheEndOfTheProcess) {
    makeTable(300);
    t.open(path);
    ASSERT_EQ(t.rowCount(), 300u);
    ASSERT_EQ(t.text(300, 1), "300");
    {
        File other = File::openForWriting(path);
        ASSERT_TRUE(other.truncate(100));
    }
    EXPECT_THROW(t.text(300, 1), EngineError);
    EXPECT_THROW(t.text(1, 1), EngineError) << "it stays reported";
    t.close();
    EXPECT_THROW(t.open(path), EngineError) << "a header without its fields";
}

}  // namespace
}  // namespace velmora
