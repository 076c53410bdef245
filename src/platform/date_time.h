#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_formats.h"

namespace velmora {

/// A calendar date; valid only when isValidDate() says so.
struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const Date&, const Date&) = default;
    friend auto operator<=>(const Date&, const Date&) = default;
};

/// A time of day as read from a log or a dialog.
struct Time {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    friend bool operator==(const Time&, const Time&) = default;
};

/// Order of day, month and year in a date text.
enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

/// Order given by the first of the letters D, M, Y, E (any case) in a pattern:
/// D -> day first, Y or E -> year first, M or none -> month first.
DateOrder dateOrderOf(std::string_view pattern);

bool isValidDate(int year, int month, int day);

/// Reads a date text: numbers split by `separator` in the given order, blanks allowed before
/// numbers and separators, a missing year meaning `currentYear`, one- or two-digit years put in
/// the 100-year window starting 50 years before `currentYear`. No separator means every reading
/// fails. Trailing text other than one separator and blanks fails.
std::optional<Date> readDate(std::string_view text, std::optional<char> separator, DateOrder order,
                             int currentYear);

/// Reads a date written in the system's short date format (its separator and order).
std::optional<Date> readShortDate(std::string_view text, const SystemFormats& formats,
                                  int currentYear);

/// Writes a date in the system's short date format.
std::string writeShortDate(const Date& date, const SystemFormats& formats);

/// Reads a time: optional AM/PM marker, hours, `timeSeparator`, minutes, optionally the
/// separator and seconds (and the decimal separator and milliseconds), optional marker, blanks.
std::optional<Time> readTime(std::string_view text, char timeSeparator,
                             const SystemFormats& formats);

/// Writes hours, minutes and seconds by the long time format, with `timeSeparator`
/// between the parts.
std::string writeTime(const Time& time, char timeSeparator, const SystemFormats& formats);

/// The long time format worked out once, for writing the times of a whole import.
class TimeWriter {
public:
    explicit TimeWriter(const std::string& longTimeFormat);
    /// Writes `time` as writeTime() does into `out`, replacing what it held (its memory is
    /// kept, so a text written again and again costs no allocation).
    void write(const Time& time, char timeSeparator, std::string& out) const;
    /// The part of `text` that is what write() makes of `time`, when `text` begins with it
    /// already ("09:05:03" holds "9:05:03" for "H:mm:ss"); empty when it does not.
    std::string_view writtenWithin(std::string_view text, const Time& time,
                                   char timeSeparator) const;

private:
    enum class Part : char { Text, Separator, Hours, Minutes, Seconds };
    struct Piece {
        Part part;
        /// Digits at least (a field), or copies of the separator.
        std::size_t count;
        std::string text;
    };
    /// The most a time takes that goes by the quick way.
    static constexpr std::size_t kPlainBytes = 64;

    std::vector<Piece> m_pieces;
    /// Whether a time with values below 100 is no longer than kPlainBytes.
    bool m_plain = false;
    /// The hours' digits when the format is hours, minutes and seconds with one separator
    /// between them and two digits each but the hours' ("H:mm:ss", "HH:mm:ss"); 0 otherwise.
    std::size_t m_clockHourDigits = 0;
};

/// Day of the week, 1 = Sunday ... 7 = Saturday.
int weekday(const Date& date);

/// Today's date from the system clock (local time).
Date today();

/// The time of day from the system clock (local time), to the second.
Time timeNow();

/// Where an object that outlives one command takes today's date from: `today` in the
/// program, a fixed date in tests.
using TodayFn = std::function<Date()>;

}  // namespace velmora
