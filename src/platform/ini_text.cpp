/*
 * Reads one value out of INI text without a full parser. logicalLines joins physical lines
 * continued by a backslash or an open double quote, and drops blanks and comments. findIniValue
 * walks those lines, tracking whether the latest group header matches, and hands the right side of
 * a matching key to unescaped, which strips the quotes and turns escapes into bytes or UTF-8.
 */
#include "platform/ini_text.h"

#include <algorithm>
#include <vector>

namespace velmora {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Skips the line end at `i` and the other half of a CR LF or LF CR pair.
std::size_t pastLineEnd(std::string_view text, std::size_t i) {
    const char first = text[i++];
    if (i < text.size() && isLineEnd(text[i]) && text[i] != first) ++i;
    return i;
}

// The text's logical lines, comments and blank lines left out: a line goes on past a line end
// inside double quotes or after a backslash.
std::vector<std::string_view> logicalLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t i = 0;
    while (i < text.size()) {
        if (isBlank(text[i]) || isLineEnd(text[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        // A comment is seen only where a logical line starts, after blanks; a ';' later in a line
        // stays part of it.
        if (text[i] == ';' || text[i] == '#') {
            while (i < text.size() && !isLineEnd(text[i])) ++i;
            continue;
        }
        bool inQuotes = false;
        while (i < text.size()) {
            const char c = text[i];
            // A backslash takes the next character with it, so an escaped quote does not toggle
            // inQuotes; before a line end it joins the next physical line.
            if (c == '\\' && i + 1 < text.size()) {
                i = isLineEnd(text[i + 1]) ? pastLineEnd(text, i + 1) : i + 2;
                continue;
            }
            if (isLineEnd(c) && !inQuotes) break;
            if (c == '"') inQuotes = !inQuotes;
            ++i;
        }
        lines.push_back(text.substr(start, i - start));
    }
    return lines;
}

void appendUtf8(std::string& out, unsigned long code) {
    // Values past the Unicode range and surrogate halves become U+FFFD, so the output is always
    // well-formed UTF-8 of one to four bytes.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

int digitValue(char c, int base) {
    // Starting at base makes a non-digit fail the check, and so does a digit too big for the base:
    // '8' in base 8 gives -1.
    int v = base;
    if (c >= '0' && c <= '9') v = c - '0';
    if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    return v < base ? v : -1;
}

// A number escape (\x1f, \101) from `i` on; the digits are consumed.
unsigned long numberEscape(std::string_view raw, std::size_t& i, int base) {
    unsigned long code = 0;
    for (int d; i < raw.size() && (d = digitValue(raw[i], base)) >= 0; ++i)
        code = std::min(code * static_cast<unsigned>(base) + static_cast<unsigned>(d), 0x110000UL);
    return code;
}

// The value with its quotes and escapes read as QSettings writes them.
std::string unescaped(std::string_view raw) {
    constexpr std::string_view kLetters = "abfnrtv";
    constexpr std::string_view kControls = "\a\b\f\n\r\t\v";
    std::string out;
    std::size_t i = 0;
    while (i < raw.size()) {
        const char c = raw[i++];
        if (c == '"') continue;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i == raw.size()) break;
        const char e = raw[i];
        if (const std::size_t letter = kLetters.find(e); letter != kLetters.npos) {
            out += kControls[letter];
            ++i;
        } else if (isLineEnd(e)) {
            i = pastLineEnd(raw, i);
        } else if (e == 'x') {
            ++i;
            appendUtf8(out, numberEscape(raw, i, 16));
        } else if (digitValue(e, 8) >= 0) {
            appendUtf8(out, numberEscape(raw, i, 8));
        } else {
            out += e;
            ++i;
        }
    }
    return out;
}

}  // namespace

IniLookup findIniValue(std::string_view text, std::string_view group, std::string_view key) {
    IniLookup found;
    bool inGroup = false;
    for (std::string_view line : logicalLines(text)) {
        // Each logical line starts with a character that is neither blank nor a line end, so
        // front() always has one to read.
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // Without a ']' the whole rest of the line is the name; with one, only what lies
            // between the brackets.
            inGroup = trimmed(line.substr(
                          1, close == std::string_view::npos ? line.npos : close - 1)) == group;
            found.hasGroup = found.hasGroup || inGroup;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inGroup || equals == std::string_view::npos) continue;
        // A later match overwrites an earlier one, even in a second copy of the same group,
        // because inGroup turns true again there.
        if (trimmed(line.substr(0, equals)) == key)
            found.value = unescaped(trimmed(line.substr(equals + 1)));
    }
    return found;
}

}  // namespace velmora
