/*
 * Parses a duration text into seconds, and formats a seconds total back into hours, minutes and
 * seconds.
 */
#include "output/call_duration.h"

namespace velmora {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads up to `maxDigits` digits at `at`; empty when there are none or more.
std::optional<std::int64_t> readNumber(std::string_view text, std::size_t& at,
                                       std::size_t maxDigits) {
    const std::size_t start = at;
    std::int64_t value = 0;
    while (at < text.size() && isDigit(text[at])) {
        // A digit past maxDigits rejects the number rather than ending it there, so "123" as
        // minutes fails.
        if (at - start == maxDigits) return std::nullopt;
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    if (at == start) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::int64_t> durationSeconds(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::size_t at = 0;
    // Nine digits of hours are over a hundred thousand years: more is not a duration.
    const auto hours = readNumber(text, at, 9);
    // The separator is whatever character follows the hours, unless it is a digit or a blank. A
    // leading minus sign fails because no digits are read before it.
    if (!hours || at >= text.size() || isDigit(text[at]) || text[at] == ' ') return std::nullopt;
    const char separator = text[at++];
    const auto minutes = readNumber(text, at, 2);
    if (!minutes || *minutes >= 60 || at >= text.size() || text[at] != separator)
        return std::nullopt;
    ++at;
    const auto seconds = readNumber(text, at, 2);
    if (!seconds || *seconds >= 60 || at != text.size()) return std::nullopt;
    // "0:05:07" gives 0*3600 + 5*60 + 7 = 307.
    return *hours * 3600 + *minutes * 60 + *seconds;
}

std::string formatDuration(std::int64_t seconds, char separator) {
    std::string out;
    if (seconds < 0) {
        out += '-';
        seconds = -seconds;
    }
    const auto two = [](std::int64_t n) {
        return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
    };
    // Hours are not wrapped at 24: 450189 seconds is 125 hours with 189 seconds left, giving
    // "125:03:09". -307 gives "-0:05:07".
    out += std::to_string(seconds / 3600);
    out += separator;
    out += two(seconds / 60 % 60);
    out += separator;
    out += two(seconds % 60);
    return out;
}

}  // namespace velmora
