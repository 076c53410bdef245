/*
 * Converts between the raw bytes of a record's fields and text or dates. Each function reads or
 * writes def.length bytes at record + offset, so the record buffer must cover the whole layout.
 * Readers trim padding, and writers fill the field's full width, so no stale bytes are left
 * behind. Dates are stored as eight ASCII digits, YYYYMMDD; blanks, NULs or all zeros stand for no
 * date.
 */
#include "dbase/field_value.h"

#include <algorithm>
#include <cstring>

#include "platform/codepage.h"
#include "platform/error.h"

namespace velmora::dbf {
namespace {

bool padByte(char c) { return c == ' ' || c == '\0'; }

// Returns -1 at the first non-digit. With at most four digits read, the value cannot overflow.
int digits(std::string_view b, std::size_t at, std::size_t n) {
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (b[i] < '0' || b[i] > '9') return -1;
        v = v * 10 + (b[i] - '0');
    }
    return v;
}

// Writes the low `width` digits right-aligned, with leading zeros: 7 in width 2 gives "07", and
// 12345 in width 4 gives "2345".
void putNumber(char* out, int value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

[[noreturn]] void wrongType(const FieldLayout& field, const char* what) {
    throw EngineError("Поле " + cp1251ToUtf8(field.def.name) + " " + what);
}

}  // namespace

// The word loop only drops whole 8-byte blank runs from the end; the byte loop then trims the
// rest, NULs included. For "AB" plus 14 blanks, n goes 16 to 8, then 8 to 2.
std::string_view trimTrailing(std::string_view text) {
    // Texts are mostly blanks after a few characters: skip them eight at a time.
    constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
    std::size_t n = text.size();
    for (std::uint64_t word; n >= 8; n -= 8) {
        std::memcpy(&word, text.data() + n - 8, 8);
        if (word != kBlanks) break;
    }
    while (n > 0 && padByte(text[n - 1])) --n;
    return text.substr(0, n);
}

std::string_view trimBoth(std::string_view text) {
    text = trimTrailing(text);
    std::size_t i = 0;
    while (i < text.size() && padByte(text[i])) ++i;
    return text.substr(i);
}

std::string dateBytes(const Date& date) {
    std::string b(8, '0');
    putNumber(b.data(), date.year, 4);
    putNumber(b.data() + 4, date.month, 2);
    putNumber(b.data() + 6, date.day, 2);
    return b;
}

// An empty view also counts as empty, since all_of holds over no bytes.
bool isEmptyDate(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return padByte(c); }) ||
           bytes == "00000000";
}

std::optional<Date> readDateBytes(std::string_view bytes) {
    if (bytes.size() != 8) return std::nullopt;
    const int y = digits(bytes, 0, 4), m = digits(bytes, 4, 2), d = digits(bytes, 6, 2);
    if (y < 0 || m < 0 || d < 0 || !isValidDate(y, m, d)) return std::nullopt;
    return Date{y, m, d};
}

std::string_view fieldView(const FieldLayout& field, const char* record) {
    const std::string_view bytes(record + field.offset, static_cast<std::size_t>(field.def.length));
    // Leading blanks are kept in character fields and dropped from the others.
    return field.def.type == FieldType::Character ? trimTrailing(bytes) : trimBoth(bytes);
}

std::string fieldText(const FieldLayout& field, const char* record, const SystemFormats& formats) {
    const std::string_view view = fieldView(field, record);
    switch (field.def.type) {
        case FieldType::Date: {
            // A date is read as exactly 8 bytes; parseHeader refuses date fields of any other
            // width.
            if (isEmptyDate(std::string_view(record + field.offset, 8))) return {};
            const std::optional<Date> d = readDateBytes(std::string_view(record + field.offset, 8));
            // Bytes that are not a valid date come back as the stored text, trimmed.
            return d ? writeShortDate(*d, formats) : std::string(view);
        }
        case FieldType::Logical: {
            // An empty field becomes a blank, which is in neither list, so it gives empty text.
            const char c = view.empty() ? ' ' : view.front();
            if (std::strchr("TtYy", c)) return "T";
            if (std::strchr("FfNn", c)) return "F";
            return {};
        }
        default:
            return std::string(view);
    }
}

void putText(const FieldLayout& field, char* record, std::string_view text) {
    char* out = record + field.offset;
    const auto width = static_cast<std::size_t>(field.def.length);
    switch (field.def.type) {
        case FieldType::Date:
            // wrongType never returns, so this case cannot fall into the numeric one.
            wrongType(field, "хранит дату, а не текст");
        case FieldType::Numeric:
        case FieldType::Float:
            text = trimBoth(text);
            // Unlike text, a number is never cut to fit; it throws instead.
            if (text.size() > width) {
                throw EngineError("Число " + cp1251ToUtf8(text) + " не помещается в поле " +
                                  cp1251ToUtf8(field.def.name));
            }
            // Right-aligned: "42" in width 5 becomes "   42".
            std::memset(out, ' ', width - text.size());
            std::memcpy(out + width - text.size(), text.data(), text.size());
            return;
        case FieldType::Logical:
            std::memset(out, ' ', width);
            // Only the first character is stored, and it is not checked.
            if (!text.empty()) out[0] = text.front();
            return;
        default: {
            // Longer text is cut to the width, and shorter text is padded with blanks.
            const std::size_t n = std::min(text.size(), width);
            std::memcpy(out, text.data(), n);
            std::memset(out + n, ' ', width - n);
        }
    }
}

void putDate(const FieldLayout& field, char* record, const std::optional<Date>& date) {
    if (field.def.type != FieldType::Date) wrongType(field, "не хранит дату");
    if (!date) {
        // Eight blanks, which isEmptyDate reads back as no date.
        std::memset(record + field.offset, ' ', 8);
        return;
    }
    // The date is checked before any byte is written, so the field is left unchanged on error.
    if (!isValidDate(date->year, date->month, date->day)) {
        throw EngineError("Неверная дата для поля " + cp1251ToUtf8(field.def.name) + ": " +
                          std::to_string(date->day) + "." + std::to_string(date->month) + "." +
                          std::to_string(date->year));
    }
    char* out = record + field.offset;
    putNumber(out, date->year, 4);
    putNumber(out + 4, date->month, 2);
    putNumber(out + 6, date->day, 2);
}

}  // namespace velmora::dbf
