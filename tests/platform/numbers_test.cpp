/*
 * Checks the number helpers: strict integer parsing and writing, decimal parsing with a given
 * separator, and two output formats. The separator is always passed in, so each format case runs
 * with ',' and '.' to show that only that character changes. The parse forms give nullopt on bad
 * text, while toInt and toNumber throw ConversionError.
 */
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include "platform/error.h"

namespace velmora {
namespace {

// A value and its text on a comma locale and on a point locale.
struct FormatCase {
    double value;
    const char* comma;
    const char* point;
};

TEST(Integers, ParseAndWrite) {
    EXPECT_EQ(parseInt("42"), 42);
    EXPECT_EQ(parseInt("  -7"), -7);
    EXPECT_EQ(parseInt("+3"), 3);
    EXPECT_EQ(parseInt("2147483647"), 2147483647);
    EXPECT_EQ(parseInt("-2147483648"), -2147483647 - 1);
    for (const char* bad :
         {"", " ", "-", "12a", "1 ", "1.5", "2147483648", "5\r", "99999999999999999999"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(parseInt(bad), std::nullopt);
    }
    EXPECT_EQ(intToText(-15), "-15");
    EXPECT_EQ(intToText(0), "0");
}

TEST(Integers, ConversionErrorNamesTheText) {
    try {
        // The message must quote the offending text, raw carriage return included.
        toInt("5\r");
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_NE(std::string(e.what()).find("'5\r'"), std::string::npos);
    }
}

TEST(Numbers, ParseWithLocaleSeparator) {
    EXPECT_EQ(parseNumber("1,5", ','), 1.5);
    EXPECT_EQ(parseNumber(" -2,25 ", ','), -2.25);
    EXPECT_EQ(parseNumber("1.5", '.'), 1.5);
    EXPECT_EQ(parseNumber("3", ','), 3.0);
    EXPECT_EQ(parseNumber("1,5E2", ','), 150.0);
    EXPECT_EQ(parseNumber(",5", ','), 0.5);
    // With ',' as the separator, a point is rejected, only one separator is allowed, and an
    // exponent needs both a mantissa and digits.
    for (const char* bad : {"1.5", "", "abc", "1,5,5", "1 5", "E5", "1,5E"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(parseNumber(bad, ','), std::nullopt);
    }
    EXPECT_THROW(toNumber("x", ','), ConversionError);
}

TEST(Numbers, GeneralFormatOnCommaAndPointLocales) {
    // The general format shows at most 15 significant digits, so 0.1 + 0.2 prints as 0,3. It
    // switches to exponent form from 1E15 up and below 0.0001.
    const FormatCase cases[] = {
        {0, "0", "0"},
        {1.5, "1,5", "1.5"},
        {-2.25, "-2,25", "-2.25"},
        {100, "100", "100"},
        {0.1 + 0.2, "0,3", "0.3"},
        {1.0 / 3, "0,333333333333333", "0.333333333333333"},
        {123456789012345.0, "123456789012345", "123456789012345"},
        {1e15, "1E15", "1E15"},
        {0.0001, "0,0001", "0.0001"},
        {0.00001, "1E-5", "1E-5"},
        {2.5e-7, "2,5E-7", "2.5E-7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(formatGeneral(c.value, ','), c.comma);
        EXPECT_EQ(formatGeneral(c.value, '.'), c.point);
    }
}

TEST(Numbers, TwoDecimalsFormatOnCommaAndPointLocales) {
    // Both 1.235 and 2.675 are stored slightly below their halves, yet they round up to 1,24 and
    // 2,68. Trailing zeros are dropped, and -0.001 rounds to 0 with no sign.
    const FormatCase cases[] = {
        {0, "0", "0"},
        {12, "12", "12"},
        {1.5, "1,5", "1.5"},
        {1.234, "1,23", "1.23"},
        {1.235, "1,24", "1.24"},
        {2.675, "2,68", "2.68"},
        {0.005, "0,01", "0.01"},
        {0.004, "0", "0"},
        {-0.001, "0", "0"},
        {-3.456, "-3,46", "-3.46"},
        {9.999, "10", "10"},
        {0.1 + 0.2, "0,3", "0.3"},
        {1234567.891, "1234567,89", "1234567.89"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(formatTwoDecimals(c.value, ','), c.comma);
        EXPECT_EQ(formatTwoDecimals(c.value, '.'), c.point);
    }
}

}  // namespace
}  // namespace velmora
