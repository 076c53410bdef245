/*
 * Checks CompileMask, MatchMask and percentBeforeEnd on a FilterState. CompileMask fills Mask_Len,
 * Mask_Min_Len and Mask_Parts, while MatchMask also reads Mask_Text, so the helper sets both the
 * compiled fields and the text.
 */
#include "filter/mask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

FilterState compiled(const std::string& mask) {
    FilterState state;
    CompileMask(state, mask);
    state.Mask_Text = mask;
    return state;
}

TEST(MaskTest, CompileSetsLengthsAndLiteralRuns) {
    struct Case {
        const char* mask;
        int len;
        int minLen;
        std::vector<MaskPart> parts;
    };
    // Parts are literal runs given as {start counted from 1, length}: "x1xx23x" has "1" at 2 and
    // "23" at 5. Mask_Len is the mask length, or -1 when the mask ends in "%". Mask_Min_Len counts
    // the characters before that "%".
    const Case cases[] = {
        {"12x4", 4, 4, {{1, 2}, {4, 1}}},
        {"8x%", -1, 2, {{1, 1}}},
        {"%", -1, 0, {}},
        {"xxx", 3, 3, {}},
        {"8495x%", -1, 5, {{1, 4}}},
        {"x1xx23x", 7, 7, {{2, 1}, {5, 2}}},
        {"X1", 2, 2, {{1, 2}}},  // only the lower-case x is a wildcard
        {"x%", -1, 1, {}},
        {"", 0, 0, {}},
        {"8%5", 3, 3, {{1, 3}}},  // not refused here: the "%" is taken literally
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        const FilterState s = compiled(c.mask);
        EXPECT_EQ(s.Mask_Len, c.len);
        EXPECT_EQ(s.Mask_Min_Len, c.minLen);
        EXPECT_EQ(s.Mask_Parts, c.parts);
    }
}

TEST(MaskTest, RecompilingReplacesTheParts) {
    // Recompiling empties the earlier parts instead of adding to them, and "%" sets Mask_Len to
    // -1.
    FilterState s = compiled("12x4");
    CompileMask(s, "%");
    EXPECT_TRUE(s.Mask_Parts.empty());
    EXPECT_EQ(s.Mask_Len, -1);
}

TEST(MaskTest, MatchFollowsTheMask) {
    struct Case {
        const char* mask;
        const char* value;
        bool fits;
    };
    // A fixed-length mask needs the exact length. A trailing "%" allows any tail, even an empty
    // one, after the required prefix, so "8x%" needs at least two characters. Literals are
    // compared case-sensitively.
    const Case cases[] = {
        {"12x4", "1234", true},    {"12x4", "1294", true},
        {"12x4", "12345", false},  {"12x4", "1324", false},
        {"12x4", "124", false},    {"8x%", "80", true},
        {"8x%", "8", false},       {"8x%", "89991234567", true},
        {"8x%", "98", false},      {"%", "", true},
        {"%", "anything", true},   {"xxx", "abc", true},
        {"xxx", "ab", false},      {"xxx", "abcd", false},
        {"X1", "X1", true},        {"X1", "x1", false},
        {"X1", "71", false},       {"8495x%", "84951", true},
        {"8495x%", "8495", false}, {"8495x%", "84991234567", false},
        {"abc", "ABC", false},  // case-sensitive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " / " + c.value);
        EXPECT_EQ(MatchMask(compiled(c.mask), c.value), c.fits);
    }
}

// The compiled parts and Mask_Text can disagree (Mask_Text emptied by "Все..." while the
// parts stay); matching then must not read past the mask text.
TEST(MaskTest, PartsBeyondTheMaskTextNeverMatch) {
    FilterState s = compiled("12x4");
    s.Mask_Text.clear();
    EXPECT_FALSE(MatchMask(s, "1234"));
}

TEST(MaskTest, PercentOnlyAtTheEnd) {
    struct Case {
        const char* mask;
        bool refused;
    };
    // A mask is flagged when any "%" is not its last character; "8x%%" is flagged because the
    // first "%" is not last.
    const Case cases[] = {{"8x%", false}, {"%", false},  {"123", false}, {"8x%%", true},
                          {"%8", true},   {"8%x", true}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(percentBeforeEnd(c.mask), c.refused);
    }
}

}  // namespace
}  // namespace velmora
