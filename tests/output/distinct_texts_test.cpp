#include "output/distinct_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Adds `texts` in turn; each text must come back under the number it first got, and the
// sorted numbers must give the distinct texts in the order std::string sorts them.
void expectDistinctAndSorted(const std::vector<std::string>& texts) {
    DistinctTexts set;
    std::vector<std::string> firstMet;
    for (const std::string& text : texts) {
        const std::uint32_t id = set.add(text);
        const auto known = std::find(firstMet.begin(), firstMet.end(), text);
        if (known == firstMet.end()) {
            ASSERT_EQ(id, firstMet.size()) << text;
            firstMet.push_back(text);
        } else {
            ASSERT_EQ(id, known - firstMet.begin()) << text;
        }
    }
    ASSERT_EQ(set.size(), firstMet.size());
    for (std::uint32_t id = 0; id < firstMet.size(); ++id) EXPECT_EQ(set.text(id), firstMet[id]);

    std::vector<std::string> expected = firstMet;
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> sorted;
    for (const std::uint32_t id : set.sortedIds()) sorted.emplace_back(set.text(id));
    EXPECT_EQ(sorted, expected);
}

TEST(DistinctTextsTest, NumbersEachTextOnceAndSortsThemByTheirBytes) {
    struct Case {
        const char* what;
        std::vector<std::string> texts;
    };
    std::vector<std::string> many;  // enough to grow the table several times, repeated
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 5000; ++i) many.push_back("8495" + std::to_string(i * 7919 % 100003));
    }
    const Case cases[] = {
        {"nothing", {}},
        {"blank and repeated texts", {"", "101", "", "101", "102"}},
        {"a text and its longer forms", {"abc", "abc\x01", "ab", "abc\x7f", "abd"}},
        // cp1251 letters order after the digits and Latin letters, as unsigned bytes do.
        {"bytes above 0x7f", {"\xc0\xe1", "zz", "\xff", "0", "\xe0"}},
        {"texts alike in their first sixteen bytes",
         {"81012345678901234", "8101234567890123", "81012345678901233", "810123456789012345"}},
        {"thousands of numbers", many},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectDistinctAndSorted(c.texts);
    }
}

}  // namespace
}  // namespace velmora
