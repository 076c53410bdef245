#include "dbase/mdx_memory_run.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace velmora::mdx {
namespace {

using Groups = std::map<std::string, std::vector<std::uint32_t>>;

Groups sortedGroups(MemoryRun& run) {
    Groups out;
    std::string previous;
    EntrySource& sorted = run.sorted();
    while (sorted.next()) {
        const std::string key(sorted.key());
        // Each key comes once, in key order: a key given two numbers would come twice.
        EXPECT_TRUE(out.empty() || previous < key) << key;
        EXPECT_FALSE(out.contains(key)) << key;
        out[key].assign(sorted.records().begin(), sorted.records().end());
        previous = key;
    }
    return out;
}

std::string padded(std::string key, std::size_t length) {
    key.resize(length, ' ');
    return key;
}

// The keys of one entry after another.
struct RunCase {
    const char* name;
    std::size_t keyLength;
    std::vector<std::string> keys;
};

std::vector<RunCase> runCases() {
    std::vector<RunCase> cases;
    // Extensions, few of them, some repeated row after row.
    RunCase few{"few keys, runs of one", 20, {}};
    for (int i = 0; i < 5000; ++i) few.keys.push_back(std::to_string(100 + (i / 3) % 37));
    cases.push_back(few);
    // More keys than the first table of slots holds, then all of them again: the table grows
    // several times and must still find every key it had.
    RunCase many{"many keys, each again after growing", 20, {}};
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3000; ++i) many.keys.push_back("8495" + std::to_string(1000000 + i));
    }
    cases.push_back(many);
    // Keys told apart only by their last byte, which lies in the word that overlaps the one
    // before it, and by bytes above 0x7F.
    RunCase tails{"keys differing only in the last byte", 20, {}};
    for (int i = 0; i < 600; ++i) {
        std::string key(19, '7');
        key += static_cast<char>(0x80 + i % 100);
        tails.keys.push_back(key);
    }
    cases.push_back(tails);
    for (const std::size_t length : {1u, 5u, 8u, 9u, 16u}) {
        RunCase shortKeys{"other key lengths", length, {}};
        for (int i = 0; i < 2000; ++i) {
            std::string key = std::to_string(i * 7 % 263);
            shortKeys.keys.push_back(key.substr(key.size() > length ? key.size() - length : 0));
        }
        cases.push_back(shortKeys);
    }
    return cases;
}

TEST(MemoryRunTest, EachKeyComesOnceInKeyOrderWithItsRecordsInOrder) {
    for (const RunCase& c : runCases()) {
        SCOPED_TRACE(std::string(c.name) + ", key length " + std::to_string(c.keyLength));
        MemoryRun run(c.keyLength);
        Groups expected;
        std::uint32_t recno = 0;
        for (const std::string& k : c.keys) {
            const std::string key = padded(k, c.keyLength);
            run.add(key, ++recno);
            expected[key].push_back(recno);
        }
        EXPECT_EQ(sortedGroups(run), expected);
    }
}

TEST(MemoryRunTest, AfterClearOrTruncateTheKeysAddedAgainAreCountedAfresh) {
    MemoryRun run(20);
    const std::string a = padded("101", 20), b = padded("102", 20);
    run.add(a, 1);
    run.add(a, 2);
    run.add(b, 3);
    run.truncate(1);
    run.add(a, 2);
    run.add(a, 3);
    EXPECT_EQ(sortedGroups(run), (Groups{{a, {1, 2, 3}}}));

    run.clear();
    run.add(b, 10);
    run.add(b, 11);
    run.add(a, 12);
    EXPECT_EQ(sortedGroups(run), (Groups{{a, {12}}, {b, {10, 11}}}));
}

}  // namespace
}  // namespace velmora::mdx
