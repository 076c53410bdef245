/*
 * Checks replaceTable, which builds a table with the given fields and index tags through a filler
 * function and puts it in place of the table at a path. A filler that throws must leave the
 * earlier table and its .mdx index byte for byte, with no other files left in the folder. A build
 * without tags removes the old index.
 */
#include "substitution/staged_table.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dbase/table.h"
#include "platform/error.h"
#include "support/dbf_tools.h"
#include "support/fixed_today.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// One 10-character key field, and below it a unique tag on that field that refuses duplicate keys.
const std::vector<FieldDef> kFields = {FieldDef::character("Keys", 10)};
const std::vector<IndexDef> kUnique = {{"Key_Ind", "Keys", true}};

// Gives a filler that appends one row per key in order and fails the test if a post is refused.
std::function<void(Table&)> rows(std::vector<std::string> keys) {
    return [keys](Table& table) {
        for (const std::string& key : keys) {
            table.append();
            table.setText(0, key);
            ASSERT_TRUE(table.post());
        }
    };
}

// Sorted names of the folder's entries, so any file left by a build shows up in the comparison.
std::vector<std::string> folderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(StagedTable, AFailedBuildLeavesTheOldTableAndIndex) {
    test::TempDir dir;
    const std::string path = dir.file("t.dbf");
    replaceTable(path, kFields, kUnique, rows({"b", "a"}), test::fixedToday);
    const std::string table = dir.read("t.dbf");
    const std::string index = dir.read("t.mdx");

    // The filler writes a row and then throws, so the build fails partway.
    EXPECT_THROW(replaceTable(
                     path, kFields, kUnique,
                     [](Table& t) {
                         rows({"x"})(t);
                         throw EngineError("disk full");
                     },
                     test::fixedToday),
                 EngineError);

    EXPECT_EQ(dir.read("t.dbf"), table);
    EXPECT_EQ(dir.read("t.mdx"), index);
    EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"t.dbf", "t.mdx"}));
}

TEST(StagedTable, TheNewTableArrivesWithItsOwnIndex) {
    test::TempDir dir;
    const std::string path = dir.file("t.dbf");
    replaceTable(path, kFields, kUnique, rows({"b", "a"}), test::fixedToday);
    replaceTable(path, kFields, kUnique, rows({"z", "c", "y"}), test::fixedToday);

    EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"t.dbf", "t.mdx"}));
    // The dump lists each key with its record number in key order: z, c and y were rows 1, 2 and
    // 3.
    EXPECT_EQ(test::indexDump(dir.file("t.mdx"), "KEY_IND"),
              (std::vector<std::string>{"c 2", "y 3", "z 1"}));
    Table t({}, test::fixedToday);
    t.open(path, OpenMode::Writable);
    t.append();
    t.setText(0, "y");
    // The unique tag refuses y, which the new table holds, but accepts a, which only the replaced
    // table held.
    EXPECT_FALSE(t.post());
    t.append();
    t.setText(0, "a");
    EXPECT_TRUE(t.post());
}

TEST(StagedTable, ATableWithoutTagsDropsTheOldIndex) {
    test::TempDir dir;
    const std::string path = dir.file("t.dbf");
    replaceTable(path, kFields, kUnique, rows({"a"}), test::fixedToday);
    // Without tags the duplicate a is accepted.
    replaceTable(path, kFields, {}, rows({"a", "a"}), test::fixedToday);

    EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"t.dbf"}));
    // The table is read back with the dbfread library, a reader apart from this code's own.
    const test::DbfreadTable read = test::readWithDbfread(path);
    ASSERT_TRUE(read.ok) << read.output;
    EXPECT_EQ(read.rows, (std::vector<std::vector<std::string>>{{"a"}, {"a"}}));
}

}  // namespace
}  // namespace velmora
