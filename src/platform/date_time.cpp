#include "platform/date_time.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "platform/codepage.h"

namespace velmora {
namespace {

// A cursor over a text with the scanning steps that date and time reading share.
class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    void skipBlanks() {
        while (m_pos < m_text.size() && m_text[m_pos] == ' ') ++m_pos;
    }

    // Blanks, then a run of digits that stops once the value reaches 1000.
    bool number(int& value, int& digits) {
        skipBlanks();
        value = 0;
        digits = 0;
        while (m_pos < m_text.size() && value < 1000 && m_text[m_pos] >= '0' &&
               m_text[m_pos] <= '9') {
            value = value * 10 + (m_text[m_pos] - '0');
            ++digits;
            ++m_pos;
        }
        return digits > 0;
    }

    bool number(int& value) {
        int digits = 0;
        return number(value, digits);
    }

    // Blanks, then the given character.
    bool character(std::optional<char> c) {
        skipBlanks();
        if (!c || m_pos >= m_text.size() || m_text[m_pos] != *c) return false;
        ++m_pos;
        return true;
    }

    // Blanks, then the given text in any letter case.
    bool word(std::string_view w) {
        if (w.empty()) return false;
        skipBlanks();
        if (!cp1251EqualNoCase(m_text.substr(m_pos, w.size()), w)) return false;
        m_pos += w.size();
        return true;
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    char current() const { return m_text[m_pos]; }
    std::size_t position() const { return m_pos; }
    void rewind(std::size_t pos) { m_pos = pos; }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Whether a marker word could begin with `c`: most times begin with a digit, which no marker
// does, and need not be compared with four words.
bool mayStartMarker(char c, const SystemFormats& f) {
    const char upper = cp1251Upper(c);
    const auto starts = [upper](std::string_view w) {
        return !w.empty() && cp1251Upper(w.front()) == upper;
    };
    return upper == 'A' || upper == 'P' || starts(f.timeAmString) || starts(f.timePmString);
}

// +1 hour-of-day offset for an AM/PM marker, or -1 when none is there.
int scanMarker(Scanner& s, const SystemFormats& f) {
    s.skipBlanks();
    if (s.atEnd() || !mayStartMarker(s.current(), f)) return -1;
    if (s.word(f.timeAmString) || s.word("AM")) return 0;
    if (s.word(f.timePmString) || s.word("PM")) return 12;
    return -1;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Sets a result field by field, never through a copy of the whole: a copy is loaded in one
// wide read right after the narrow writes that made it, and the processor stalls on that.
void setFields(std::optional<Time>& out, const Time& t) {
    Time& to = out.emplace();
    to.hour = t.hour;
    to.minute = t.minute;
    to.second = t.second;
    to.msec = t.msec;
}

void setFields(std::optional<Date>& out, const Date& d) {
    Date& to = out.emplace();
    to.year = d.year;
    to.month = d.month;
    to.day = d.day;
}

int twoDigits(const char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }

bool onlyBlanks(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// Most logs write times as "hh:mm" or "hh:mm:ss", two digits each: such a text, followed by
// nothing but blanks, is read here at a glance into what the scanner would make of it. False,
// leaving `time` alone, for any other text.
bool readPlainTime(std::string_view text, char timeSeparator, const SystemFormats& formats,
                   std::optional<Time>& time) {
    const char* p = text.data();
    if (text.size() < 5 || timeSeparator == ' ' || isDigit(timeSeparator) || !isDigit(p[0]) ||
        !isDigit(p[1]) || p[2] != timeSeparator || !isDigit(p[3]) || !isDigit(p[4])) {
        return false;
    }
    // A marker could begin with this digit only if it did in so many words: a digit is its
    // own upper case and no letter's.
    const auto startsWithDigit = [p](const std::string& marker) {
        return !marker.empty() && marker.front() == p[0];
    };
    if (startsWithDigit(formats.timeAmString) || startsWithDigit(formats.timePmString))
        return false;
    Time t{twoDigits(p), twoDigits(p + 3), 0, 0};
    std::size_t end = 5;
    if (text.size() >= 8 && p[5] == timeSeparator && isDigit(p[6]) && isDigit(p[7])) {
        t.second = twoDigits(p + 6);
        end = 8;
    }
    if (!onlyBlanks(text.substr(end))) return false;
    if (t.hour < 24 && t.minute < 60 && t.second < 60)
        setFields(time, t);
    else
        time.reset();
    return true;
}

// Appends a non-negative number with at least `width` digits.
void appendNumber(std::string& out, int value, int width) {
    if (value >= 0 && value < 100 && width <= 2) {
        if (value >= 10 || width == 2) out += static_cast<char>('0' + value / 10);
        out += static_cast<char>('0' + value % 10);
        return;
    }
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = n; i < width; ++i) out += '0';
    while (n > 0) out += digits[--n];
}

// Splits a date or time pattern into runs of one letter (any case): `onRun` gets the letter in
// upper case, where the run starts and how long it is.
template <typename OnRun>
void forEachRun(const std::string& pattern, OnRun onRun) {
    for (std::size_t i = 0; i < pattern.size();) {
        const char letter = cp1251Upper(pattern[i]);
        std::size_t run = 1;
        while (i + run < pattern.size() && cp1251Upper(pattern[i + run]) == letter) ++run;
        onRun(letter, i, run);
        i += run;
    }
}

// Writes a date or time pattern: each run of one letter (any case) is a field that `field`
// appends, `placeholder` stands for `separator`, everything else is copied.
template <typename Field>
std::string formatByRuns(const std::string& pattern, char placeholder, char separator,
                         Field field) {
    std::string out;
    forEachRun(pattern, [&](char letter, std::size_t at, std::size_t run) {
        if (pattern[at] == placeholder)
            out.append(run, separator);
        else if (!field(letter, run, out))
            out.append(pattern, at, run);
    });
    return out;
}

}  // namespace

DateOrder dateOrderOf(std::string_view pattern) {
    for (char c : pattern) {
        switch (cp1251Upper(c)) {
            case 'D':
                return DateOrder::DayMonthYear;
            case 'Y':
            case 'E':
                return DateOrder::YearMonthDay;
            case 'M':
                return DateOrder::MonthDayYear;
            default:
                break;
        }
    }
    return DateOrder::MonthDayYear;
}

bool isValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month);
}

namespace {

// The date of three numbers written in `order`, the year's with `yearDigits` digits: one or
// two put it in the 100-year window starting 50 years before `currentYear`.
Date dateOf(int n1, int n2, int n3, int yearDigits, DateOrder order, int currentYear) {
    Date d;
    switch (order) {
        case DateOrder::DayMonthYear:
            d = {n3, n2, n1};
            break;
        case DateOrder::MonthDayYear:
            d = {n3, n1, n2};
            break;
        case DateOrder::YearMonthDay:
            d = {n1, n2, n3};
            break;
    }
    if (yearDigits <= 2) {
        const int base = currentYear - 50;
        d.year += base / 100 * 100;
        if (d.year < base) d.year += 100;
    }
    return d;
}

// As readPlainTime, for dates written "nn.nn.nn" or "nn.nn.nnnn" (year last) or "nnnn.nn.nn"
// (year first).
bool readPlainDate(std::string_view text, std::optional<char> separator, DateOrder order,
                   int currentYear, std::optional<Date>& date) {
    const char* p = text.data();
    const std::size_t size = text.size();
    const auto digitsAt = [&](std::size_t at, std::size_t count) {
        if (at + count > size || (at + count < size && isDigit(p[at + count]))) return false;
        for (std::size_t i = at; i < at + count; ++i)
            if (!isDigit(p[i])) return false;
        return true;
    };
    if (!separator || *separator == ' ' || isDigit(*separator)) return false;
    const char sep = *separator;
    const std::size_t first = order == DateOrder::YearMonthDay ? 4 : 2;
    if (!digitsAt(0, first) || first + 6 > size || p[first] != sep || !digitsAt(first + 1, 2) ||
        p[first + 3] != sep) {
        return false;
    }
    const std::size_t last = first + 4;
    std::size_t lastDigits = 2;
    if (order != DateOrder::YearMonthDay && digitsAt(last, 4))
        lastDigits = 4;
    else if (!digitsAt(last, 2))
        return false;
    if (!onlyBlanks(text.substr(last + lastDigits))) return false;
    const int n1 = first == 4 ? twoDigits(p) * 100 + twoDigits(p + 2) : twoDigits(p);
    const int n3 =
        lastDigits == 4 ? twoDigits(p + last) * 100 + twoDigits(p + last + 2) : twoDigits(p + last);
    const Date d = dateOf(n1, twoDigits(p + first + 1), n3,
                          order == DateOrder::YearMonthDay ? 4 : static_cast<int>(lastDigits),
                          order, currentYear);
    if (isValidDate(d.year, d.month, d.day))
        setFields(date, d);
    else
        date.reset();
    return true;
}

// As readDate, for any text the quick way does not take.
void readScannedDate(std::string_view text, std::optional<char> separator, DateOrder order,
                     int currentYear, std::optional<Date>& date) {
    Scanner s(text);
    int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l3 = 0, l2 = 0;
    if (!s.number(n1, l1) || !s.character(separator) || !s.number(n2, l2)) return;
    Date d;
    const std::size_t afterTwo = s.position();
    if (s.character(separator) && s.number(n3, l3)) {
        d = dateOf(n1, n2, n3, order == DateOrder::YearMonthDay ? l1 : l3, order, currentYear);
    } else {
        s.rewind(afterTwo);
        d.year = currentYear;
        if (order == DateOrder::DayMonthYear) {
            d.day = n1;
            d.month = n2;
        } else {
            d.month = n1;
            d.day = n2;
        }
    }
    s.character(separator);
    s.skipBlanks();
    if (s.atEnd() && isValidDate(d.year, d.month, d.day)) setFields(date, d);
}

// As readTime, for any text the quick way does not take.
void readScannedTime(std::string_view text, char timeSeparator, const SystemFormats& formats,
                     std::optional<Time>& time) {
    Scanner s(text);
    int baseHour = scanMarker(s, formats);
    Time t;
    if (!s.number(t.hour) || !s.character(timeSeparator) || !s.number(t.minute)) return;
    if (s.character(timeSeparator)) {
        if (!s.number(t.second)) return;
        if (s.character(formats.decimalSeparator) && !s.number(t.msec)) return;
    }
    if (baseHour < 0) baseHour = scanMarker(s, formats);
    if (baseHour >= 0) {
        if (t.hour == 0 || t.hour > 12) return;
        if (t.hour == 12) t.hour = 0;
        t.hour += baseHour;
    }
    s.skipBlanks();
    if (!s.atEnd() || t.hour >= 24 || t.minute >= 60 || t.second >= 60 || t.msec >= 1000) return;
    setFields(time, t);
}

}  // namespace

std::optional<Date> readDate(std::string_view text, std::optional<char> separator, DateOrder order,
                             int currentYear) {
    // One result, made where the caller takes it.
    std::optional<Date> date;
    if (readPlainDate(text, separator, order, currentYear, date)) return date;
    readScannedDate(text, separator, order, currentYear, date);
    return date;
}

std::optional<Date> readShortDate(std::string_view text, const SystemFormats& formats,
                                  int currentYear) {
    return readDate(text, formats.dateSeparator, dateOrderOf(formats.shortDateFormat), currentYear);
}

std::string writeShortDate(const Date& date, const SystemFormats& formats) {
    return formatByRuns(formats.shortDateFormat, '/', formats.dateSeparator,
                        [&](char letter, std::size_t run, std::string& out) {
                            switch (letter) {
                                case 'D':
                                    appendNumber(out, date.day, run >= 2 ? 2 : 1);
                                    return true;
                                case 'M':
                                    appendNumber(out, date.month, run >= 2 ? 2 : 1);
                                    return true;
                                case 'Y':
                                    if (run <= 2)
                                        appendNumber(out, date.year % 100, 2);
                                    else
                                        appendNumber(out, date.year, 4);
                                    return true;
                                default:
                                    return false;
                            }
                        });
}

std::optional<Time> readTime(std::string_view text, char timeSeparator,
                             const SystemFormats& formats) {
    // One result, made where the caller takes it.
    std::optional<Time> time;
    if (!readPlainTime(text, timeSeparator, formats, time))
        readScannedTime(text, timeSeparator, formats, time);
    return time;
}

std::string writeTime(const Time& time, char timeSeparator, const SystemFormats& formats) {
    std::string out;
    TimeWriter(formats.longTimeFormat).write(time, timeSeparator, out);
    return out;
}

TimeWriter::TimeWriter(const std::string& longTimeFormat) {
    forEachRun(longTimeFormat, [&](char letter, std::size_t at, std::size_t run) {
        const std::size_t width = run >= 2 ? 2 : 1;
        if (longTimeFormat[at] == ':') {
            m_pieces.push_back({Part::Separator, run, {}});
        } else if (letter == 'H') {
            m_pieces.push_back({Part::Hours, width, {}});
        } else if (letter == 'M' || letter == 'N') {
            m_pieces.push_back({Part::Minutes, width, {}});
        } else if (letter == 'S') {
            m_pieces.push_back({Part::Seconds, width, {}});
        } else {
            m_pieces.push_back({Part::Text, 0, longTimeFormat.substr(at, run)});
        }
    });
    std::size_t bytes = 0;
    for (const Piece& p : m_pieces)
        bytes += p.part == Part::Text ? p.text.size() : p.part == Part::Separator ? p.count : 2;
    m_plain = bytes <= kPlainBytes;
    const auto is = [this](std::size_t i, Part part, std::size_t count) {
        return m_pieces[i].part == part && m_pieces[i].count == count;
    };
    if (m_pieces.size() == 5 && m_pieces[0].part == Part::Hours && is(1, Part::Separator, 1) &&
        is(2, Part::Minutes, 2) && is(3, Part::Separator, 1) && is(4, Part::Seconds, 2)) {
        m_clockHourDigits = m_pieces[0].count;
    }
}

void TimeWriter::write(const Time& time, char timeSeparator, std::string& out) const {
    const auto valueOf = [&time](Part part) {
        return part == Part::Hours ? time.hour : part == Part::Minutes ? time.minute : time.second;
    };
    const auto plain = [](int value) { return value >= 0 && value < 100; };
    if (!m_plain || !plain(time.hour) || !plain(time.minute) || !plain(time.second)) {
        out.clear();
        for (const Piece& p : m_pieces) {
            if (p.part == Part::Text)
                out += p.text;
            else if (p.part == Part::Separator)
                out.append(p.count, timeSeparator);
            else
                appendNumber(out, valueOf(p.part), static_cast<int>(p.count));
        }
        return;
    }
    // Built in a small buffer and copied over `out` in one piece: a character at a time, the
    // string's capacity checks cost more than the digits.
    char buffer[kPlainBytes];
    char* end = buffer;
    const auto field = [&end](int value, std::size_t digits) {
        if (value >= 10 || digits == 2) *end++ = static_cast<char>('0' + value / 10);
        *end++ = static_cast<char>('0' + value % 10);
    };
    if (m_clockHourDigits > 0) {
        // Nearly every long time format: written straight through, without the pieces.
        field(time.hour, m_clockHourDigits);
        *end++ = timeSeparator;
        field(time.minute, 2);
        *end++ = timeSeparator;
        field(time.second, 2);
    } else {
        for (const Piece& p : m_pieces) {
            switch (p.part) {
                case Part::Text:
                    end = std::copy(p.text.begin(), p.text.end(), end);
                    break;
                case Part::Separator:
                    // Mostly a single one, not worth a call to fill.
                    if (p.count == 1)
                        *end++ = timeSeparator;
                    else
                        end = std::fill_n(end, p.count, timeSeparator);
                    break;
                default:
                    field(valueOf(p.part), p.count);
            }
        }
    }
    const auto size = static_cast<std::size_t>(end - buffer);
    if (out.size() != size) out.resize(size);  // mostly as long as the text written last
    std::memcpy(out.data(), buffer, size);
}

std::string_view TimeWriter::writtenWithin(std::string_view text, const Time& time,
                                           char timeSeparator) const {
    const char* p = text.data();
    // Only a clock format writes nothing but the three numbers and the separators, and only
    // "hh:mm:ss" with these very numbers holds the text it writes.
    if (m_clockHourDigits == 0 || text.size() < 8 || p[2] != timeSeparator ||
        p[5] != timeSeparator) {
        return {};
    }
    if (!isDigit(p[0]) || !isDigit(p[1]) || !isDigit(p[3]) || !isDigit(p[4]) || !isDigit(p[6]) ||
        !isDigit(p[7]) || twoDigits(p) != time.hour || twoDigits(p + 3) != time.minute ||
        twoDigits(p + 6) != time.second) {
        return {};
    }
    const std::size_t skip = m_clockHourDigits == 1 && time.hour < 10 ? 1 : 0;
    return text.substr(skip, 8 - skip);
}

int weekday(const Date& date) {
    // Days from 1970-01-01 (a Thursday), by the civil-from-days inverse.
    const int y = date.year - (date.month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int mp = (date.month + 9) % 12;
    const int doy = (153 * mp + 2) / 5 + date.day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days = static_cast<long>(era) * 146097 + doe - 719468;
    const long thursdayBased = ((days % 7) + 7) % 7;  // 0 = Thursday
    return static_cast<int>((thursdayBased + 4) % 7) + 1;
}

Date today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

Time timeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec, 0};
}

}  // namespace velmora
