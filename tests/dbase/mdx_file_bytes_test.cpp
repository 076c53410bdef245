// The index file's bytes are pinned: however the index is built (in memory, from sorted runs
// spilled to the disk, merged with the entries of the file it replaces), every case writes
// exactly the file it wrote when the interop tests were set up against TDbf and index_dump.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "dbase/mdx_index.h"
#include "support/fixed_today.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

constexpr int kWidth = 20;

// FNV-1a over the file, as a short text to compare and to print.
std::string fingerprint(const std::string& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : bytes) h = (h ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
    char text[32];
    std::snprintf(text, sizeof text, "%zu:%016llx", bytes.size(),
                  static_cast<unsigned long long>(h));
    return text;
}

std::string extension(std::uint32_t n) { return std::to_string(100 + n); }

struct Case {
    const char* what;
    std::vector<TagDef> tags;
    std::function<void(MdxIndex&, const std::string& path)> fill;
    const char* expected;
};

// Adds records first..last to every tag, each key from `keyOf`.
void appendRecords(MdxIndex& index, std::uint32_t first, std::uint32_t last,
                   const std::function<std::string(std::uint32_t)>& keyOf) {
    for (std::uint32_t r = first; r <= last; ++r) {
        for (std::size_t t = 0; t < index.tags().size(); ++t) index.insert(t, keyOf(r), r);
    }
}

std::function<void(MdxIndex&, const std::string&)> records(
    std::uint32_t count, std::function<std::string(std::uint32_t)> keyOf) {
    return [count, keyOf](MdxIndex& index, const std::string&) {
        appendRecords(index, 1, count, keyOf);
    };
}

TEST(MdxFileBytes, EveryWayOfBuildingWritesTheSameFile) {
    const std::vector<TagDef> calls = {{"Ind", "In_Num", kWidth, false}};
    std::mt19937 random(11);
    std::vector<std::uint32_t> shuffled(100000);
    for (auto& n : shuffled) n = random() % 50000;
    const auto fewKeys = [](std::uint32_t r) { return extension(r * 7919 % 400); };
    const auto everyKeyNew = [](std::uint32_t r) { return std::to_string(r * 2654435761u); };

    const std::vector<Case> cases = {
        {"empty, two tags",
         {{"PrInd", "City_Code", 20, true}, {"Zone_Ind", "Keys", 40, false}},
         [](MdxIndex&, const std::string&) {},
         "6144:aa0a7c24e3ce3776"},
        {"one entry", calls, records(1, fewKeys), "4096:8a5945d29148fa48"},
        {"a full leaf", calls, records(42, fewKeys), "4096:396d51f56c82cd8d"},
        {"one past a full leaf", calls, records(43, fewKeys), "6144:b879733fb3df9468"},
        {"a full second level and one more", calls, records(42 * 42 + 1, fewKeys),
         "50176:871fb04c3070e956"},
        {"100,000 keys of 50,000", calls,
         records(100000, [&](std::uint32_t r) { return std::to_string(shuffled[r - 1]); }),
         "2502656:81b9bc3931cfa5d1"},
        {"every key different", calls, records(30000, everyKeyNew), "754688:b35681455d72a74e"},
        {"a unique and a wide tag",
         {{"Zone_Ind", "Keys", 40, true}, {"Name", "Name", 100, false}},
         records(5000, [](std::uint32_t r) { return "zone " + std::to_string(r); }),
         "879616:1de422449e2310a0"},
        {"appended after reopening", calls,
         [&](MdxIndex& index, const std::string& path) {
             appendRecords(index, 1, 20000, fewKeys);
             index.close();
             index.open(path, true);
             appendRecords(index, 20001, 25000, fewKeys);
         },
         "629760:213c1e6aea72e3bd"},
        {"cut back and appended again", calls,
         [&](MdxIndex& index, const std::string& path) {
             appendRecords(index, 1, 3000, fewKeys);
             index.flush();
             appendRecords(index, 3001, 4000, fewKeys);
             index.truncate(2500);
             appendRecords(index, 2501, 2600, everyKeyNew);
             index.close();
             index.open(path, true);
             index.truncate(2550);
         },
         "68608:b37773587cd2ddbf"},
    };
    // The default budget keeps every case in memory; the small one spills a run every few
    // hundred entries, so that the merge meets hundreds of runs.
    for (const std::size_t budget : {MdxIndex::kDefaultMemoryBudget, std::size_t{4096}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", budget " + std::to_string(budget));
            test::TempDir dir;
            const std::string path = dir.file("calls.mdx");
            MdxIndex::create(path, "calls", c.tags, 0xC9, test::kToday);
            MdxIndex index(budget);
            index.open(path, true);
            c.fill(index, path);
            index.close();
            EXPECT_EQ(fingerprint(dir.read("calls.mdx")), c.expected);
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                    std::filesystem::directory_iterator()),
                      1)
                << "only the index is left in the folder";
        }
    }
}

}  // namespace
}  // namespace velmora
