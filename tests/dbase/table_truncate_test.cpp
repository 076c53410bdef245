// Cutting a table back to the rows it had: the file, its header, its index and other readers
// agree on the rows that stay, whether the rows that go were written, pending or both.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dbase/dbf_file.h"
#include "dbase/field_value.h"
#include "dbase/mdx_index.h"
#include "dbase/table.h"
#include "platform/error.h"
#include "support/dbf_tools.h"
#include "support/fixed_today.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

const std::vector<FieldDef> kFields = {FieldDef::date("Date"), FieldDef::character("In_Num", 20)};

void add(Table& t, const std::string& inNum) {
    t.append();
    t.setText(t.field("In_Num"), inNum);
    ASSERT_TRUE(t.post());
}

std::vector<std::uint32_t> indexed(const std::string& mdx) {
    MdxIndex index;
    index.open(mdx, false);
    std::vector<std::uint32_t> records;
    for (const auto& entry : index.walk(0)) records.push_back(entry.second);
    return records;
}

class TableTruncateTest : public ::testing::Test {
protected:
    // A table with `written` rows on the disk, In_Num "1", "2", ..., and `pending` more
    // appended in this session and not yet written; open for writing.
    void makeTable(int written, int pending, bool unique = false) {
        t.create(path, kFields, {{"Ind", "In_Num", unique}});
        for (int i = 1; i <= written; ++i) add(t, std::to_string(i));
        t.close();
        t.open(path, OpenMode::Writable);
        for (int i = written + 1; i <= written + pending; ++i) add(t, std::to_string(i));
    }

    // The size of the table's file with `rows` records and its end mark.
    std::size_t bytesOf(std::uint32_t rows) const {
        DbfFile file;
        file.open(path, false);
        return file.header().headerLength + rows * file.header().recordLength + 1;
    }

    test::TempDir dir;
    std::string path = dir.file("calls.dbf");
    std::string mdx = dir.file("calls.mdx");
    Table t{{}, test::fixedToday};
};

TEST_F(TableTruncateTest, TheRowsAfterTheCountGoFromFileHeaderAndIndex) {
    struct Case {
        const char* name;
        int written;
        int pending;
        std::uint32_t keep;
    };
    const Case cases[] = {
        {"written rows cut", 5, 0, 3},
        {"pending rows dropped", 3, 2, 4},
        {"written and pending", 3, 3, 2},
        {"everything", 2, 2, 0},
        {"nothing to cut", 3, 1, 4},
        {"a count past the rows", 3, 0, 7},
        // More than a block of appends: one block is being written while the next fills.
        {"a block being written behind the appends", 3, 150'000, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeTable(c.written, c.pending);
        const std::uint32_t kept =
            std::min<std::uint32_t>(c.keep, static_cast<std::uint32_t>(c.written + c.pending));
        t.truncate(c.keep);
        EXPECT_EQ(t.recordCount(), kept);
        EXPECT_EQ(t.rowCount(), kept);

        // Already on the disk, before the table is closed.
        const std::string bytes = dir.read("calls.dbf");
        DbfFile file;
        file.open(path, false);
        const std::size_t end = file.header().headerLength + kept * file.header().recordLength;
        EXPECT_EQ(file.header().recordCount, kept);
        file.close();
        ASSERT_EQ(bytes.size(), end + 1);
        EXPECT_EQ(bytes[end], '\x1A');
        EXPECT_EQ(bytes[28], 1) << "the index is written and claimed again";
        std::vector<std::uint32_t> all;
        for (std::uint32_t r = 1; r <= kept; ++r) all.push_back(r);
        EXPECT_EQ(indexed(mdx), all);
        const test::DbfreadTable read = test::readWithDbfread(path);
        ASSERT_TRUE(read.ok) << read.output;
        EXPECT_EQ(read.rows.size(), kept);

        // The table goes on from the rows it kept.
        add(t, "new");
        t.close();
        t.open(path);
        ASSERT_EQ(t.recordCount(), kept + 1);
        EXPECT_EQ(t.text(kept + 1, 1), "new");
        if (kept > 0) {
            EXPECT_EQ(t.text(kept, 1), std::to_string(kept));
        }
        t.close();
    }
}

TEST_F(TableTruncateTest, AUniqueIndexForgetsTheKeysOfTheRowsCut) {
    makeTable(3, 0, true);
    t.truncate(1);
    t.append();
    t.setText(t.field("In_Num"), "2");
    EXPECT_TRUE(t.post()) << "the key of a cut row is free again";
    t.close();
    EXPECT_EQ(indexed(mdx), (std::vector<std::uint32_t>{1, 2}));
}

// A run killed while it added rows leaves the index behind them and the flag clear; cutting
// those rows leaves a whole, claimed index.
TEST_F(TableTruncateTest, CuttingAfterAKilledRunLeavesAWholeIndex) {
    makeTable(2, 0);
    t.close();
    {
        DbfFile f;
        f.open(path, true);
        f.setProductionIndex(false);
        std::string record(f.header().recordLength, ' ');
        for (const char* code : {"3", "4"}) {
            dbf::putText(f.header().fields[1], record.data(), code);
            f.append(record.data());
        }
        f.close();
    }
    t.open(path, OpenMode::Writable);
    t.truncate(3);
    t.close();
    EXPECT_EQ(dir.read("calls.dbf")[28], 1);
    EXPECT_EQ(indexed(mdx), (std::vector<std::uint32_t>{1, 2, 3}));
}

// Rows edited in place wait in a block of their own; those past the cut must not come back.
TEST_F(TableTruncateTest, EditsWaitingToBeWrittenStayWithinTheRowsKept) {
    makeTable(4, 0);
    for (std::uint32_t r : {2u, 4u}) {
        t.edit(r);
        t.setText(t.field("In_Num"), "e" + std::to_string(r));
        ASSERT_TRUE(t.post());
    }
    t.truncate(3);
    t.close();
    t.open(path);
    ASSERT_EQ(t.recordCount(), 3u);
    EXPECT_EQ(t.text(2, 1), "e2");
    EXPECT_EQ(t.text(3, 1), "3");
    t.close();
    EXPECT_EQ(dir.read("calls.dbf").size(), bytesOf(3));
    EXPECT_EQ(indexed(mdx), (std::vector<std::uint32_t>{1, 3, 2}));  // "1", "3", "e2"
}

TEST_F(TableTruncateTest, AReadOnlyTableIsNotCut) {
    makeTable(2, 0);
    t.close();
    t.open(path);
    EXPECT_THROW(t.truncate(1), EngineError);
    EXPECT_EQ(t.recordCount(), 2u);
}

}  // namespace
}  // namespace velmora
