#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace velmora {
namespace {

// Runs iconv on one byte; empty when iconv refuses it.
std::string iconvUtf8(unsigned char byte) {
    char cmd[96];
    std::snprintf(cmd, sizeof cmd, "printf '\\%03o' | iconv -f CP1251 -t UTF-8 2>/dev/null", byte);
    std::string out;
    if (FILE* p = ::popen(cmd, "r")) {
        std::array<char, 16> buf{};
        while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
        ::pclose(p);
    }
    return out;
}

TEST(Codepage, EveryByteMatchesIconvAndRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = cp1251ToUtf8(byte);
        if (b == 0x98) {
            // Unassigned in the code page: iconv refuses it, we keep it as U+0098.
            EXPECT_EQ(utf8, "\xC2\x98");
        } else if (b != 0) {
            EXPECT_EQ(utf8, iconvUtf8(static_cast<unsigned char>(b)));
        }
        EXPECT_EQ(utf8ToCp1251(utf8), byte);
    }
}

TEST(Codepage, RussianTextBothWays) {
    const std::string cp = "\xC7\xE2\xEE\xED\xEA\xEE\xE2 \xB8\xA8";  // "Звонков ёЁ"
    EXPECT_EQ(cp1251ToUtf8(cp), "Звонков ёЁ");
    EXPECT_EQ(utf8ToCp1251("Звонков ёЁ"), cp);
}

TEST(Codepage, UnmappableAndBrokenUtf8BecomeQuestionMarks) {
    EXPECT_EQ(utf8ToCp1251("a\u4E2Db"), "a?b");        // CJK has no cp1251 byte
    EXPECT_EQ(utf8ToCp1251("a\xD0"), "a?");            // cut sequence at the end
    EXPECT_EQ(utf8ToCp1251("\xFF\xD0\x97"), "?\xC7");  // stray byte, then "З"
}

TEST(Codepage, UpperCaseFoldsLatinAndCyrillic) {
    EXPECT_TRUE(cp1251EqualNoCase("pm", "PM"));
    EXPECT_TRUE(cp1251EqualNoCase(utf8ToCp1251("пп ё"), utf8ToCp1251("ПП Ё")));
    EXPECT_FALSE(cp1251EqualNoCase("AM", "PM"));
    EXPECT_FALSE(cp1251EqualNoCase("A", "AM"));
}

}  // namespace
}  // namespace velmora
