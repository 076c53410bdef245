/*
 * Converts between text and numbers in fixed forms with a decimal separator the caller chooses.
 * The parsers check the text by hand and return empty on any stray character; the to- variants
 * turn that into a ConversionError. Both formatters use toDecimal, which rounds through snprintf
 * to 15 significant digits and keeps only the digits, so the point snprintf prints never matters.
 */
#include "platform/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/codepage.h"
#include "platform/error.h"

namespace velmora {
namespace {

// A finite value as significant digits (no trailing zeros) and the position of the decimal
// point: value = 0.<digits> * 10^point.
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;
};

// With precision 15, 1234.5 prints as "1.23450000000000e+03": digits "12345", exponent 3, point 4.
// Zero keeps no digits, and its sign is dropped so -0 formats as "0".
Decimal toDecimal(double value, int precision) {
    Decimal d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits += *p;
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    d.point = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) {
        d.negative = false;
        d.point = 0;
    }
    return d;
}

std::string specialValue(double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

std::string badNumber(std::string_view text, const char* what) {
    std::string message = "'";
    message += cp1251ToUtf8(text);
    message += "' ";
    message += what;
    return message;
}

}  // namespace

std::optional<std::int32_t> parseInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i >= text.size()) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // The bound is one past INT32_MAX so that -2147483648 can be read; the positive 2147483648
        // is turned away after the sign is applied.
        if (value > static_cast<long long>(std::numeric_limits<std::int32_t>::max()) + 1)
            return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::int32_t toInt(std::string_view text) {
    if (auto v = parseInt(text)) return *v;
    throw ConversionError(badNumber(text, "- недопустимое целое число"));
}

std::string intToText(long long value) { return std::to_string(value); }

std::optional<double> parseNumber(std::string_view text, char decimalSeparator) {
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    std::string plain;
    plain.reserve(e - b);
    std::size_t i = b;
    if (i < e && (text[i] == '+' || text[i] == '-')) {
        // A '+' is dropped rather than copied, since from_chars does not accept one.
        if (text[i] == '-') plain += '-';
        ++i;
    }
    bool digits = false, point = false;
    for (; i < e; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            plain += c;
        } else if (c == decimalSeparator && !point) {
            point = true;
            plain += '.';
        } else {
            break;
        }
    }
    if (!digits) return std::nullopt;
    if (i < e && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < e && (text[i] == '+' || text[i] == '-')) plain += text[i++];
        const std::size_t start = i;
        while (i < e && text[i] >= '0' && text[i] <= '9') plain += text[i++];
        if (i == start) return std::nullopt;
    }
    // With ',': "  -1,5e3 " becomes "-1.5e3" and reads as -1500, while "1e" or "1,5x" gives empty.
    if (i != e) return std::nullopt;
    double value = 0;
    const auto r = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (r.ec != std::errc() || r.ptr != plain.data() + plain.size()) return std::nullopt;
    return value;
}

double toNumber(std::string_view text, char decimalSeparator) {
    if (auto v = parseNumber(text, decimalSeparator)) return *v;
    throw ConversionError(badNumber(text, "- недопустимое число"));
}

std::string formatGeneral(double value, char decimalSeparator) {
    if (!std::isfinite(value)) return specialValue(value);
    const Decimal d = toDecimal(value, 15);
    if (d.digits.empty()) return "0";
    std::string out = d.negative ? "-" : "";
    // With ',': 0.0001 has point -3 and prints as "0,0001"; 0.00001 has point -4 and prints as
    // "1E-5"; 1e15 has point 16 and prints as "1E15".
    if (d.point > 15 || d.point < -3) {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += decimalSeparator;
            out.append(d.digits, 1);
        }
        out += 'E';
        out += std::to_string(d.point - 1);
        return out;
    }
    // The digits start after -point zeros: 0.05 (digits "5", point -1) gives "0,05".
    if (d.point <= 0) {
        out += '0';
        out += decimalSeparator;
        out.append(static_cast<std::size_t>(-d.point), '0');
        out += d.digits;
        return out;
    }
    const auto intDigits = static_cast<std::size_t>(d.point);
    if (d.digits.size() <= intDigits) {
        out += d.digits;
        out.append(intDigits - d.digits.size(), '0');
    } else {
        out.append(d.digits, 0, intDigits);
        out += decimalSeparator;
        out.append(d.digits, intDigits);
    }
    return out;
}

std::string formatTwoDecimals(double value, char decimalSeparator) {
    if (!std::isfinite(value)) return specialValue(value);
    Decimal d = toDecimal(value, 15);
    // Keep the digits up to the second decimal, rounding half away from zero.
    const int keep = d.point + 2;
    // keep counts the digits up to the second decimal; below zero the value is under 0.001 and
    // shows as "0", its sign dropped.
    if (keep < 0 || d.digits.empty()) return "0";
    if (static_cast<int>(d.digits.size()) > keep) {
        // Rounding works on the 15 decimal digits, not the binary value: 1.005 gives digits
        // "1005", point 1, keep 3, and the '5' rounds it up to 1.01.
        const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
        d.digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            int k = keep - 1;
            while (k >= 0 && d.digits[static_cast<std::size_t>(k)] == '9')
                d.digits[static_cast<std::size_t>(k--)] = '0';
            // A carry through all nines adds a leading digit: 9.999 becomes "000" plus a new '1',
            // point 2, and prints as "10".
            if (k < 0) {
                d.digits.insert(d.digits.begin(), '1');
                ++d.point;
            } else {
                ++d.digits[static_cast<std::size_t>(k)];
            }
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) return "0";
    std::string intPart, fraction;
    // Positions before 0 are leading zeros of the fraction, and positions past the digits are
    // trailing zeros of the integer part: digits "1" with point -1 give fraction "01", printed as
    // "0,01".
    for (int pos = std::min(d.point, 0); pos < static_cast<int>(d.digits.size()) || pos < d.point;
         ++pos) {
        const char digit = pos >= 0 && pos < static_cast<int>(d.digits.size())
                               ? d.digits[static_cast<std::size_t>(pos)]
                               : '0';
        (pos < d.point ? intPart : fraction) += digit;
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string out = d.negative ? "-" : "";
    out += intPart.empty() ? std::string_view("0") : std::string_view(intPart);
    if (!fraction.empty()) {
        out += decimalSeparator;
        out += fraction;
    }
    return out;
}

}  // namespace velmora
