/*
 * Checks three things: reading a clock time from text against a format record with local AM/PM
 * markers, writing a time through a long time format with a separator the caller gives, and
 * finding an already written time inside a text. Reading and writing of whole texts go through
 * free functions. TimeWriter is built once from a format and then writes into a caller's string or
 * checks a text against what it would write. Cyrillic formats and markers are converted to cp1251
 * before use, and written results are converted back to UTF-8 for comparison.
 */
#include "platform/date_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/codepage.h"

namespace velmora {
namespace {

TEST(TimeReading, TableOfCases) {
    SystemFormats f;
    // The markers are local texts held in cp1251, so the byte-escaped cases below match them in
    // either letter case, next to the plain AM and PM.
    f.timeAmString = utf8ToCp1251("дп");
    f.timePmString = utf8ToCp1251("пп");
    // An empty expected value means the text must be refused; the separator is given per case, so
    // "12.34" reads under '.' but is refused under ':'.
    struct Case {
        const char* text;
        char separator;
        std::optional<Time> expected;
    };
    // Blanks around numbers and separators are skipped, seconds may have a single digit,
    // milliseconds follow a comma and must be below 1000, and with a marker the hours must lie in
    // 1..12, so 12 AM reads as 0 and 12 PM stays 12.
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
        {"12:345", ':', std::nullopt},
        {"12:34:567", ':', std::nullopt},
        {"12:34:5", ':', Time{12, 34, 5, 0}},
        {"12:34:", ':', std::nullopt},
        {"12:34   ", ':', Time{12, 34, 0, 0}},
        {"12:34:56   ", ':', Time{12, 34, 56, 0}},
        {"12:34 :56", ':', Time{12, 34, 56, 0}},
        {"12:34:56 ,5", ':', Time{12, 34, 56, 5}},
        {"12:34 PM", ':', Time{12, 34, 0, 0}},
        {"123:45", ':', std::nullopt},
        {"12:34:56:78", ':', std::nullopt},
        {"12034", '0', std::nullopt},
        {"12 34", ' ', std::nullopt},
        {"", ':', std::nullopt},
        {"   ", ':', std::nullopt},
    };
    for (const auto& c : cases) {
        // Tags each failure with the text being read, since one test runs every case.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readTime(c.text, c.separator, f), c.expected);
    }
}

// A marker may begin with any character, even one a time begins with.
TEST(TimeReading, MarkersThatDoNotBeginWithALetter) {
    // Markers that begin with a digit or a symbol: "13:00" must still read as a time and not as
    // the marker "1x" followed by leftovers, and "*3:00" starts like "*p" but matches no marker,
    // so it is refused.
    SystemFormats f;
    f.timeAmString = "1x";
    f.timePmString = "*p";
    EXPECT_EQ(readTime("*p 3:00", ':', f), (Time{15, 0, 0, 0}));
    // The marker is also matched in either letter case when it follows the time.
    EXPECT_EQ(readTime("3:00 *P", ':', f), (Time{15, 0, 0, 0}));
    EXPECT_EQ(readTime("1x 3:00", ':', f), (Time{3, 0, 0, 0}));
    EXPECT_EQ(readTime("13:00", ':', f), (Time{13, 0, 0, 0}));
    EXPECT_EQ(readTime("*3:00", ':', f), std::nullopt);
}

TEST(TimeWriting, LongTimeFormatWithApplicationSeparator) {
    struct Case {
        std::string format;
        Time time;
        char separator;
        std::string expected;
    };
    // Ten copies of the format joined by ':' give a format far longer than a usual time, and the
    // expected text joins ten copies of the written time with '-'.
    std::string many, manyWritten;
    for (int i = 0; i < 10; ++i) {
        many += i ? ":H:mm:ss" : "H:mm:ss";
        manyWritten += i ? "-7-05-03" : "7-05-03";
    }
    // Each ':' in the format becomes the separator given to the call, H, HH, mm, ss, h, n and s
    // write the fields with or without padding, other text is copied, and hours are written as
    // given, even 123.
    const Case cases[] = {
        {"H:mm:ss", {0, 5, 7, 0}, ':', "0:05:07"},
        {"H:mm:ss", {13, 45, 0, 0}, '.', "13.45.00"},
        {"HH:mm:ss", {7, 5, 3, 0}, ':', "07:05:03"},
        {"h:n:s", {7, 5, 3, 0}, ':', "7:5:3"},
        {"H::mm", {123, 5, 0, 0}, '-', "123--05"},
        {"H ч mm мин", {9, 30, 0, 0}, ':', "9 ч 30 мин"},
        {"", {9, 30, 0, 0}, ':', ""},
        // Longer than a time usually is.
        {many, {7, 5, 3, 0}, '-', manyWritten},
        {"H" + std::string(70, ':') + "mm", {9, 30, 0, 0}, '.', "9" + std::string(70, '.') + "30"},
    };
    // Starts longer than any expected text and is reused across the cases, so each write must
    // replace the whole string rather than overwrite its front.
    std::string reused = "a longer text than any of the times";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        SystemFormats f;
        // The format is stored in cp1251 because some cases hold Cyrillic text.
        f.longTimeFormat = utf8ToCp1251(c.format);
        EXPECT_EQ(cp1251ToUtf8(writeTime(c.time, c.separator, f)), c.expected);
        TimeWriter(f.longTimeFormat).write(c.time, c.separator, reused);
        EXPECT_EQ(cp1251ToUtf8(reused), c.expected) << "written over an earlier text";
    }
}

// A text already holding what would be written is used as it is; anything else must be
// written, or a call would show a time it did not have.
TEST(TimeWriting, WrittenWithinTheTextReadOnlyWhenItIsExactlyThat) {
    struct Case {
        const char* name;
        std::string format;
        std::string text;
        Time time;
        std::string expected;  // empty: it must be written
    };
    // With H:mm:ss the text "09:05:03" yields "9:05:03", a view starting past the leading zero,
    // while " 9:05:03" yields nothing; trailing blanks and a ",500" tail stay outside the view,
    // and here a format without seconds or with literal words does not match a clock text.
    const Case cases[] = {
        {"leading zero of the hours dropped", "H:mm:ss", "09:05:03", {9, 5, 3, 0}, "9:05:03"},
        {"two-digit hours", "H:mm:ss", "13:05:03  ", {13, 5, 3, 0}, "13:05:03"},
        {"zero-padded hours", "HH:mm:ss", "09:05:03", {9, 5, 3, 0}, "09:05:03"},
        {"milliseconds are not written", "H:mm:ss", "09:05:03,500", {9, 5, 3, 500}, "9:05:03"},
        {"no seconds in the text", "H:mm:ss", "09:05   ", {9, 5, 0, 0}, ""},
        {"another separator", "H:mm:ss", "09.05.03", {9, 5, 3, 0}, ""},
        {"a time other than the text", "H:mm:ss", "09:05:03", {21, 5, 3, 0}, ""},
        {"hours without a leading zero", "H:mm:ss", " 9:05:03", {9, 5, 3, 0}, ""},
        {"not a clock format", "H:mm", "09:05:03", {9, 5, 3, 0}, ""},
        {"text around the numbers", "H ч mm мин ss", "09:05:03", {9, 5, 3, 0}, ""},
        {"too short", "H:mm:ss", "09:05:0", {9, 5, 0, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TimeWriter writer(utf8ToCp1251(c.format));
        const std::string_view within = writer.writtenWithin(c.text, c.time, ':');
        EXPECT_EQ(within, c.expected);
        // A returned view must equal exactly what write produces for the same time and separator.
        if (!within.empty()) {
            std::string written;
            writer.write(c.time, ':', written);
            EXPECT_EQ(within, written);
        }
    }
}

}  // namespace
}  // namespace velmora
