/*
 * Tests durationSeconds, which reads a stored H:MM:SS or H.MM.SS duration into seconds or gives
 * nothing. It also tests formatDuration, which writes seconds back with unpadded hours, two-digit
 * minutes and seconds, and the given separator.
 */
#include "output/call_duration.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(CallDurationTest, ReadsStoredDurationsAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> seconds;
    };
    // "125:03:09" is 125 * 3600 + 3 * 60 + 9 = 450189. Surrounding blanks and one-digit minutes or
    // seconds pass; two parts, mixed separators, 60, a sign or trailing text do not.
    const Case cases[] = {
        {"0:05:07", 307},
        {"12.00.30", 43230},
        {" 1:00:00 ", 3600},
        {"125:03:09", 450189},
        {"0:5:7", 307},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"0'30", std::nullopt},
        {"5:07", std::nullopt},
        {"0:60:00", std::nullopt},
        {"0:00:60", std::nullopt},
        {"0:05.07", std::nullopt},
        {"0:05:07x", std::nullopt},
        {"1234567890:00:00", std::nullopt},
        {"-1:00:00", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(durationSeconds(c.text), c.seconds);
    }
}

TEST(CallDurationTest, WritesTotalsAsHoursMinutesSeconds) {
    EXPECT_EQ(formatDuration(0, ':'), "0:00:00");
    EXPECT_EQ(formatDuration(450189, ':'), "125:03:09");
    EXPECT_EQ(formatDuration(307, '.'), "0.05.07");
}

}  // namespace
}  // namespace velmora
