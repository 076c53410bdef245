#include "dbase/row_plan.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "dbase/field_value.h"

namespace velmora {
namespace {

// Fields are a few dozen bytes: they are written eight bytes at a time, the last words
// overlapping the ones before, in straight lines rather than loops, which the compiler would
// turn back into library calls of a length known only at run time.

std::uint64_t load(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

void store(char* p, std::uint64_t w) { std::memcpy(p, &w, 8); }

// Calls `put` with the offsets of words covering `n` bytes, 8 <= n <= 64.
template <typename Put>
void words(std::size_t n, Put put) {
    if (n > 32) {
        put(0), put(8), put(16), put(24);
        put(n - 32), put(n - 24), put(n - 16), put(n - 8);
    } else if (n > 16) {
        put(0), put(8), put(n - 16), put(n - 8);
    } else {
        put(0), put(n - 8);
    }
}

constexpr std::size_t kLongest = 64;

void blank(char* out, std::size_t n) {
    constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
    if (n > kLongest) {
        std::memset(out, ' ', n);
    } else if (n >= 8) {
        words(n, [out](std::size_t at) { store(out + at, kBlanks); });
    } else if (n >= 4) {
        constexpr std::uint32_t kFour = 0x20202020u;
        std::memcpy(out, &kFour, 4);
        std::memcpy(out + n - 4, &kFour, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i) out[i] = ' ';
    }
}

// Reads only the `n` bytes of `in`: a text may end at the end of its buffer.
void copy(char* out, const char* in, std::size_t n) {
    if (n > kLongest) {
        std::memcpy(out, in, n);
    } else if (n >= 8) {
        words(n, [out, in](std::size_t at) { store(out + at, load(in + at)); });
    } else if (n >= 4) {
        std::uint32_t head, tail;
        std::memcpy(&head, in, 4);
        std::memcpy(&tail, in + n - 4, 4);
        std::memcpy(out, &head, 4);
        std::memcpy(out + n - 4, &tail, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i) out[i] = in[i];
    }
}

// "00" to "99", for writing a date two digits at a time.
constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

void putPair(char* out, int value) { std::memcpy(out, kDigitPairs.data() + 2 * value, 2); }

}  // namespace

RowPlan::RowPlan(const std::vector<FieldLayout>& layout, std::size_t recordLength,
                 std::span<const int> textFields, std::span<const int> dateFields,
                 std::uint64_t table)
    : m_layout(layout),
      m_recordLength(recordLength),
      m_textCount(textFields.size()),
      m_dateCount(dateFields.size()),
      m_table(table) {
    std::vector<Piece> fields;
    const auto add = [&](int f, Kind kind, std::size_t value) {
        const FieldLayout& l = layout[static_cast<std::size_t>(f)];
        fields.push_back({static_cast<std::uint32_t>(l.offset),
                          static_cast<std::uint32_t>(l.def.length), kind,
                          static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(f)});
    };
    for (std::size_t i = 0; i < textFields.size(); ++i) {
        const FieldType type = layout[static_cast<std::size_t>(textFields[i])].def.type;
        add(textFields[i], type == FieldType::Character ? Kind::Character : Kind::OtherText, i);
    }
    for (std::size_t i = 0; i < dateFields.size(); ++i) {
        const FieldDef& def = layout[static_cast<std::size_t>(dateFields[i])].def;
        const bool date = def.type == FieldType::Date && def.length == 8;
        add(dateFields[i], date ? Kind::Date : Kind::OtherDate, i);
    }
    std::sort(fields.begin(), fields.end(),
              [](const Piece& a, const Piece& b) { return a.offset < b.offset; });
    // The deletion flag, and any field without a value, lie in the gaps between them.
    std::uint32_t at = 0;
    for (const Piece& p : fields) {
        if (p.offset > at) m_pieces.push_back({at, p.offset - at, Kind::Blank, 0, 0});
        m_pieces.push_back(p);
        at = p.offset + p.width;
    }
    if (recordLength > at) {
        m_pieces.push_back({at, static_cast<std::uint32_t>(recordLength) - at, Kind::Blank, 0, 0});
    }
}

void RowPlan::fill(char* record, const std::string_view* texts,
                   const std::optional<Date>* dates) const {
    for (const Piece& p : m_pieces) {
        char* out = record + p.offset;
        switch (p.kind) {
            case Kind::Blank:
                blank(out, p.width);
                break;
            case Kind::Character: {
                // Blanking the whole field first costs a few stores of a width fixed per
                // field; blanking only what the text leaves would branch on its length again.
                const std::string_view text = texts[p.value];
                blank(out, p.width);
                copy(out, text.data(), std::min<std::size_t>(text.size(), p.width));
                break;
            }
            case Kind::OtherText:
                blank(out, p.width);
                if (!texts[p.value].empty())
                    dbf::putText(m_layout[p.field], record, texts[p.value]);
                break;
            case Kind::Date:
                fillDate(p, record, dates[p.value]);
                break;
            case Kind::OtherDate:  // not a date field: refused as a row filled field by field is
                blank(out, p.width);
                dbf::putDate(m_layout[p.field], record, dates[p.value]);
                break;
        }
    }
}

void RowPlan::fillDate(const Piece& piece, char* record, const std::optional<Date>& date) const {
    if (date && m_lastDate == date) {
        std::memcpy(record + piece.offset, m_lastDateBytes, 8);
        return;
    }
    if (!date || !isValidDate(date->year, date->month, date->day)) {
        // Blanks, or the error a row filled field by field would give.
        dbf::putDate(m_layout[piece.field], record, date);
        return;
    }
    char* out = m_lastDateBytes;
    putPair(out, date->year / 100);
    putPair(out + 2, date->year % 100);
    putPair(out + 4, date->month);
    putPair(out + 6, date->day);
    m_lastDate = date;
    std::memcpy(record + piece.offset, out, 8);
}

}  // namespace velmora
