/*
 * Checks CodeIndex::find against longestCodeByScan. A table of hand cases pins the rule: the
 * longest matching code wins, the earliest wins among equal codes, and empty codes never match.
 * Random rounds then require both functions to agree on every number.
 */
#include "tariff/code_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace velmora {
namespace {

// Only the code matters to these lookups; the other three fields are left empty.
std::vector<TnCodes> codesOf(std::initializer_list<const char*> codes) {
    std::vector<TnCodes> list;
    for (const char* c : codes) list.push_back({c, "", "", ""});
    return list;
}

TEST(CodeIndexTest, LongestCodeEarliestAmongEquals) {
    struct Case {
        const char* what;
        std::vector<TnCodes> codes;
        const char* number;
        std::optional<std::size_t> expected;
    };
    const Case cases[] = {
        {"longer code wins", codesOf({"495", "4955"}), "4955123456", 1},
        {"longer code listed first", codesOf({"4955", "495"}), "4955123456", 0},
        {"shorter code when the longer does not match", codesOf({"495", "4955"}), "4951234567", 0},
        {"earliest of two equal codes", codesOf({"7", "495", "495"}), "4951234567", 1},
        {"empty code never matches", codesOf({"", "1"}), "222", std::nullopt},
        {"empty number", codesOf({"495"}), "", std::nullopt},
        {"number shorter than the code", codesOf({"495"}), "49", std::nullopt},
        {"number equal to a code", codesOf({"495"}), "495", 0},
        {"leading zeros count", codesOf({"0495", "495"}), "0495111", 0},
        {"codes with other bytes than digits", codesOf({"12", "1*", "1*2", "1#"}), "1*25", 2},
        {"a byte that is no code's", codesOf({"1*"}), "1#", std::nullopt},
        {"no codes", {}, "495", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both functions are held to the same expected index, so they agree case by case. For
        // example, "1*25" among "12", "1*", "1*2" and "1#" is matched by "1*" and "1*2", and the
        // longer one, index 2, wins.
        EXPECT_EQ(CodeIndex(c.codes).find(c.number), c.expected);
        EXPECT_EQ(longestCodeByScan(c.codes, c.number), c.expected);
    }
}

// Dense random codes over two digits and a star, duplicates and prefixes of each other
// included: the trie must give what the scan gives for every number.
TEST(CodeIndexTest, SameAsScanOnRandomCodes) {
    // A fixed seed makes every run draw the same codes and numbers.
    std::mt19937 random(20240601);
    const auto text = [&](int maxLength) {
        // Lengths run from 0 to maxLength inclusive, so empty codes and empty numbers are drawn
        // too.
        std::string s(random() % static_cast<unsigned>(maxLength + 1), '0');
        for (char& ch : s) ch = "01*"[random() % 3];
        return s;
    };
    for (int round = 0; round < 20; ++round) {
        std::vector<TnCodes> codes;
        for (int i = 0; i < 200; ++i) codes.push_back({text(5), "", "", ""});
        const CodeIndex index(codes);
        for (int i = 0; i < 500; ++i) {
            const std::string number = text(8);
            // Stops at the first disagreement and prints the number that caused it.
            ASSERT_EQ(index.find(number), longestCodeByScan(codes, number)) << number;
        }
    }
}

}  // namespace
}  // namespace velmora
