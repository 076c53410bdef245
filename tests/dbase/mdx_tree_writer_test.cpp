// The tree writer takes a key with all its records at once: the nodes it writes must be those
// of the same entries added one by one, wherever a group starts and ends among the nodes.
#include "dbase/mdx_tree_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "dbase/mdx_format.h"
#include "platform/error.h"
#include "platform/replacement_file.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

constexpr int kKeyLength = 10;  // items of 16 bytes, three of them padding

std::string keyOf(std::size_t group) {
    std::string key = std::to_string(1000 + group);
    key.resize(kKeyLength, ' ');
    return key;
}

// Writes a tree of groups of the given sizes, records numbered in order, group by group or
// entry by entry, and returns the file's bytes.
std::string treeFile(const test::TempDir& dir, const std::vector<std::uint32_t>& sizes,
                     bool grouped) {
    const std::string path = dir.file(grouped ? "grouped" : "single");
    const std::uint64_t entries = std::accumulate(sizes.begin(), sizes.end(), std::uint64_t{0});
    ReplacementFile out(path);
    mdx::TreeWriter tree(out, 4, kKeyLength, entries);
    std::uint32_t recno = 0;
    for (std::size_t g = 0; g < sizes.size(); ++g) {
        std::vector<std::uint32_t> records(sizes[g]);
        std::iota(records.begin(), records.end(), recno + 1);
        recno += sizes[g];
        if (grouped) {
            tree.addGroup(keyOf(g), records);
        } else {
            for (const std::uint32_t r : records) tree.add(keyOf(g), r);
        }
    }
    tree.finish();
    out.commit();
    return dir.read(grouped ? "grouped" : "single");
}

TEST(MdxTreeWriter, GroupsWriteTheNodesOfTheirEntriesOneByOne) {
    const auto perLeaf = static_cast<std::uint32_t>(mdx::keysPerBlock(kKeyLength));
    struct Case {
        const char* what;
        std::vector<std::uint32_t> sizes;
    };
    const std::vector<Case> cases = {
        {"one record", {1}},
        {"a group that fills a leaf", {perLeaf}},
        {"a group one past a leaf", {perLeaf + 1}},
        {"small groups across leaves", std::vector<std::uint32_t>(200, 3)},
        {"a group over many leaves between small ones", {1, perLeaf * 5 + 7, 2}},
        {"one key over two levels", {perLeaf * perLeaf + 1}},
        {"mixed sizes over three levels", {perLeaf - 1, 1, perLeaf * perLeaf * 2, 5, perLeaf * 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string single = treeFile(dir, c.sizes, false);
        EXPECT_EQ(treeFile(dir, c.sizes, true), single);
    }
}

TEST(MdxTreeWriter, RefusesMoreOrFewerEntriesThanItWasMadeFor) {
    test::TempDir dir;
    const std::vector<std::uint32_t> records(50, 7);
    for (const std::uint64_t announced : {std::uint64_t{49}, std::uint64_t{51}}) {
        SCOPED_TRACE(announced);
        ReplacementFile out(dir.file("calls.mdx"));
        mdx::TreeWriter tree(out, 4, kKeyLength, announced);
        EXPECT_THROW(
            {
                tree.addGroup(keyOf(0), records);
                tree.finish();
            },
            EngineError);
    }
}

}  // namespace
}  // namespace velmora
