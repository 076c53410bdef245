#include "platform/date_time.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/codepage.h"

namespace velmora {
namespace {

TEST(TimeReading, TableOfCases) {
    SystemFormats f;
    f.timeAmString = utf8ToCp1251("дп");
    f.timePmString = utf8ToCp1251("пп");
    struct Case {
        const char* text;
        char separator;
        std::optional<Time> expected;
    };
    const Case cases[] = {
        {"12:34", ':', Time{12, 34, 0, 0}},
        {"12:34:56", ':', Time{12, 34, 56, 0}},
        {"12:34:56,789", ':', Time{12, 34, 56, 789}},
        {" 1 : 02 : 03  ", ':', Time{1, 2, 3, 0}},
        {"12.34", '.', Time{12, 34, 0, 0}},
        {"12.34", ':', std::nullopt},
        {"12", ':', std::nullopt},
        {"12:", ':', std::nullopt},
        // markers before or after, either case, system texts or AM/PM
        {"01:15PM", ':', Time{13, 15, 0, 0}},
        {"01:15 am", ':', Time{1, 15, 0, 0}},
        {"12:15AM", ':', Time{0, 15, 0, 0}},
        {"12:15PM", ':', Time{12, 15, 0, 0}},
        {"PM 3:00", ':', Time{15, 0, 0, 0}},
        {"\xEF\xEF 3:00", ':', Time{15, 0, 0, 0}},  // "пп"
        {"3:00 \xC4\xCF", ':', Time{3, 0, 0, 0}},   // "ДП"
        {"00:15PM", ':', std::nullopt},
        {"13:15PM", ':', std::nullopt},
        // ranges
        {"23:59:59", ':', Time{23, 59, 59, 0}},
        {"24:00:00", ':', std::nullopt},
        {"25:00:00", ':', std::nullopt},
        {"10:60", ':', std::nullopt},
        {"10:00:60", ':', std::nullopt},
        {"10:00:00,1000", ':', std::nullopt},
        // leftovers
        {"10:00:00x", ':', std::nullopt},
        {"", ':', std::nullopt},
        {"   ", ':', std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readTime(c.text, c.separator, f), c.expected);
    }
}

TEST(TimeWriting, LongTimeFormatWithApplicationSeparator) {
    SystemFormats f;  // H:mm:ss
    EXPECT_EQ(writeTime({0, 5, 7, 0}, ':', f), "0:05:07");
    EXPECT_EQ(writeTime({13, 45, 0, 0}, '.', f), "13.45.00");
    f.longTimeFormat = "HH:mm:ss";
    EXPECT_EQ(writeTime({7, 5, 3, 0}, ':', f), "07:05:03");
}

}  // namespace
}  // namespace velmora
