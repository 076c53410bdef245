/*
 * Checks the text form of key-value pairs: one line per pair, split at the first equals sign, and
 * a whole text parsed into pairs across LF or CR LF line ends.
 */
#include "substitution/pair_text.h"

#include <gtest/gtest.h>

#include <random>

namespace velmora {
namespace {

TEST(PairText, ALineSplitsAtItsFirstEqualsSign) {
    struct Case {
        std::string line;
        KeyValue pair;
    };
    // A line without a sign is all key, and later signs belong to the value, so pairLine of {"a",
    // "b=c"} gives back the same line.
    const std::vector<Case> cases = {
        {"101=Бухгалтерия", {"101", "Бухгалтерия"}},
        {"=", {"", ""}},
        {"a=b=c", {"a", "b=c"}},
        {"=x", {"", "x"}},
        {"no sign", {"no sign", ""}},
        {"", {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(splitPairLine(c.line), c.pair);
    }
    EXPECT_EQ(pairLine({"a", "b=c"}), "a=b=c");
    EXPECT_EQ(pairLine({"", ""}), "=");
}

TEST(PairText, ATextIsItsNonEmptyLines) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<KeyValue> pairs;
    };
    // Empty lines, a lone CR LF included, are skipped, while blanks around key and value are kept.
    const std::vector<Case> cases = {
        {"LF", "1=2,5\n2=1,75\n", {{"1", "2,5"}, {"2", "1,75"}}},
        {"CR LF", "1=2,5\r\n2=1,75\r\n", {{"1", "2,5"}, {"2", "1,75"}}},
        {"last line without a line end", "1=2,5\n2=1,75", {{"1", "2,5"}, {"2", "1,75"}}},
        {"empty lines", "\n\r\n1=2\n\n", {{"1", "2"}}},
        {"a lone =", "=\n", {{"", ""}}},
        {"no =", "7\n", {{"7", ""}}},
        {"blanks kept", " 1 = 2 \n", {{" 1 ", " 2 "}}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(parsePairText(c.text), c.pairs);
    }
}

TEST(PairText, AnyBytesAreRead) {
    // The fixed seed makes the 2000 random texts the same on every run.
    std::mt19937 random(7);
    // The length is given so the trailing NUL byte is part of the alphabet; "=" appears twice so
    // signs come up more often.
    const std::string alphabet("==\r\n\n1a\xC0\xFF\0", 10);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(random() % 48, ' ');
        for (char& c : bytes) c = alphabet[random() % alphabet.size()];
        // Whatever the bytes, no parsed key holds a line feed or an equals sign.
        for (const KeyValue& pair : parsePairText(bytes)) {
            ASSERT_EQ(pair.key.find('\n'), std::string::npos);
            ASSERT_EQ(pair.key.find('='), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace velmora
