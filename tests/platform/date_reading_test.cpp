#include "platform/date_time.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmora {
namespace {

constexpr int kYear = 2026;

struct DateCase {
    const char* text;
    std::optional<char> separator;
    const char* pattern;
    std::optional<Date> expected;
};

TEST(DateReading, TableOfCases) {
    const DateCase cases[] = {
        // order from the first of D, M, Y, E in the pattern
        {"15/03/03", '/', "DD/MM/YY", Date{2003, 3, 15}},
        {"03/15/03", '/', "MM/DD/YY", Date{2003, 3, 15}},
        {"03/03/15", '/', "YY/MM/DD", Date{2003, 3, 15}},
        {"03/03/15", '/', "EE/MM/DD", Date{2003, 3, 15}},
        {"03/15/03", '/', "hh", Date{2003, 3, 15}},
        {"15.03.2003", '.', "dd.mm.yyyy", Date{2003, 3, 15}},
        // two-digit years in the window 1976..2075
        {"01.01.75", '.', "DD.MM.YY", Date{2075, 1, 1}},
        {"01.01.76", '.', "DD.MM.YY", Date{1976, 1, 1}},
        {"01.01.00", '.', "DD.MM.YY", Date{2000, 1, 1}},
        {"01.01.7", '.', "DD.MM.YY", Date{2007, 1, 1}},
        {"01.01.099", '.', "DD.MM.YY", Date{99, 1, 1}},
        // missing year: the current one; day/month order kept, month first otherwise
        {"15.03", '.', "DD.MM.YY", Date{kYear, 3, 15}},
        {"03.15", '.', "YY.MM.DD", Date{kYear, 3, 15}},
        {"15.03.", '.', "DD.MM", Date{kYear, 3, 15}},
        // blanks before numbers and separators; a trailing separator and blanks
        {"  5 / 3 / 03  ", '/', "DD/MM/YY", Date{2003, 3, 5}},
        {"15/03/03/ ", '/', "DD/MM/YY", Date{2003, 3, 15}},
        // trailing text, wrong separator, missing parts
        {"15/03/03 12:00", '/', "DD/MM/YY", std::nullopt},
        {"15.03.03", '/', "DD/MM/YY", std::nullopt},
        {"15/", '/', "DD/MM/YY", std::nullopt},
        {"Date    ", '/', "DD/MM/YY", std::nullopt},
        {"", '/', "DD/MM/YY", std::nullopt},
        {"        ", '/', "DD/MM/YY", std::nullopt},
        // 29 February only in leap years; impossible dates
        {"29.02.2024", '.', "DD.MM.YYYY", Date{2024, 2, 29}},
        {"29.02.2023", '.', "DD.MM.YYYY", std::nullopt},
        {"29.02.00", '.', "DD.MM.YY", Date{2000, 2, 29}},
        {"31.04.03", '.', "DD.MM.YY", std::nullopt},
        {"00.01.03", '.', "DD.MM.YY", std::nullopt},
        // a number stops once it reaches 1000: the fifth digit is left over
        {"15.03.20031", '.', "DD.MM.YYYY", std::nullopt},
        {"0015.03.03", '.', "DD.MM.YY", Date{2003, 3, 15}},
        // how most logs write dates, and texts close to that
        {"15.03.03   ", '.', "DD.MM.YY", Date{2003, 3, 15}},
        {"15.03.2003   ", '.', "DD.MM.YYYY", Date{2003, 3, 15}},
        {"03.15.2003", '.', "MM.DD.YYYY", Date{2003, 3, 15}},
        {"2003.03.15", '.', "YYYY.MM.DD", Date{2003, 3, 15}},
        {"0099.03.15", '.', "YYYY.MM.DD", Date{99, 3, 15}},
        {"2003.03.15.", '.', "YYYY.MM.DD", Date{2003, 3, 15}},
        {"2003.3.15", '.', "YYYY.MM.DD", Date{2003, 3, 15}},
        {"15.03.203", '.', "DD.MM.YYYY", Date{203, 3, 15}},
        {"15.03.03.", '.', "DD.MM.YY", Date{2003, 3, 15}},
        {"15.03.03..", '.', "DD.MM.YY", std::nullopt},
        {"15.03.03 x", '.', "DD.MM.YY", std::nullopt},
        {"15.13.03", '.', "DD.MM.YY", std::nullopt},
        {"15.03.03", '0', "DD.MM.YY", std::nullopt},
        {"15 03 03", ' ', "DD.MM.YY", std::nullopt},
        // no separator in the format: nothing can be read
        {"15/03/03", std::nullopt, "DD/MM/YY", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' with " + c.pattern);
        EXPECT_EQ(readDate(c.text, c.separator, dateOrderOf(c.pattern), kYear), c.expected);
    }
}

TEST(DateReading, ShortDateFormatGivesSeparatorAndOrder) {
    SystemFormats ru;  // dd.MM.yyyy
    EXPECT_EQ(readShortDate("15.03.2003", ru, kYear), (Date{2003, 3, 15}));
    EXPECT_EQ(readShortDate("15/03/2003", ru, kYear), std::nullopt);

    SystemFormats us;
    us.shortDateFormat = "M/d/yyyy";
    us.dateSeparator = '/';
    EXPECT_EQ(readShortDate("3/15/2003", us, kYear), (Date{2003, 3, 15}));
}

TEST(DateWriting, ShortDateFormat) {
    SystemFormats ru;
    EXPECT_EQ(writeShortDate({2003, 3, 5}, ru), "05.03.2003");
    SystemFormats us;
    us.shortDateFormat = "M/d/yy";
    us.dateSeparator = '/';
    EXPECT_EQ(writeShortDate({2003, 3, 5}, us), "3/5/03");
    SystemFormats iso;
    iso.shortDateFormat = "yyyy-MM-dd";
    iso.dateSeparator = '-';
    EXPECT_EQ(writeShortDate({987, 12, 31}, iso), "0987-12-31");
}

TEST(Weekday, SundayIsOne) {
    EXPECT_EQ(weekday({2026, 12, 13}), 1);  // Sunday
    EXPECT_EQ(weekday({2026, 12, 12}), 7);  // Saturday
    EXPECT_EQ(weekday({2000, 2, 29}), 3);   // Tuesday
    EXPECT_EQ(weekday({1970, 1, 1}), 5);    // Thursday
}

}  // namespace
}  // namespace velmora
