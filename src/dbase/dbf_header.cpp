/*
 * Reads, builds and writes the header of a dBASE table. parseHeader checks a file's first bytes
 * and turns the 32-byte field descriptors after the fixed prefix into FieldLayouts. newHeader lays
 * out a new table from field definitions. encodeHeader turns either result back into bytes. Both
 * parseHeader and newHeader put the first field at offset 1, after the deletion flag, and start
 * each later field where the one before it ends. encodeDateAndCount produces the 7 date-and-count
 * bytes on their own, and encodeHeader uses it for that part of the prefix.
 */
#include "dbase/dbf_header.h"

#include <algorithm>

#include "dbase/byte_order.h"
#include "platform/codepage.h"
#include "platform/error.h"

namespace velmora::dbf {
namespace {

// Descriptor i starts at kPrefixLength + 32 * i, so the second descriptor starts at byte 64.
constexpr std::size_t kDescriptorLength = 32;
constexpr char kTerminator = 0x0D;
// newHeader refuses wider character fields; encodeHeader writes only the low byte of a width.
constexpr int kMaxCharacterWidth = 254;
// A descriptor has 11 name bytes, so a name that passes validName always leaves at least one zero
// byte after it in the zero-filled descriptor.
constexpr std::size_t kMaxNameLength = 10;

[[noreturn]] void notATable(const std::string& path) {
    throw EngineError("Файл " + path + " не является таблицей dBASE");
}

[[noreturn]] void damaged(const std::string& path, const std::string& why) {
    throw EngineError("Таблица " + path + " повреждена: " + why);
}

// A file is reported as "not a table" only when this version byte is wrong; every later fault is
// reported as damage instead.
bool acceptedVersion(std::uint8_t v) { return v == 0x03 || v == 0x83 || v == 0x8B; }

std::string descriptorName(std::string_view d) {
    std::string name(d.substr(0, 11));
    // find returns npos when there is no NUL, so min keeps all 11 bytes; otherwise the name stops
    // at the first NUL.
    name.resize(std::min(name.find('\0'), name.size()));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// Sums the field widths; `wide` reads a character field's decimal count as the high byte of
// its width, as some writers do for texts longer than 255 bytes.
long recordLengthOf(const std::vector<FieldLayout>& fields, std::string_view bytes, bool wide) {
    // Starts at 1 for the deletion flag, so fields 10 and 8 bytes wide give 19.
    long sum = 1;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t at = kPrefixLength + i * kDescriptorLength;
        long width = byteAt(bytes, at + 16);
        if (wide && fields[i].def.type == FieldType::Character)
            width += byteAt(bytes, at + 17) << 8;
        sum += width;
    }
    return sum;
}

// Only ASCII letters, digits and '_' pass, with a letter first, so any Cyrillic byte in the name
// is refused.
bool validName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!letter(name[0])) return false;
    return std::all_of(name.begin(), name.end(),
                       [&](char c) { return letter(c) || (c >= '0' && c <= '9') || c == '_'; });
}

}  // namespace

DbfHeader parseHeader(std::string_view bytes, std::uint64_t fileSize, const std::string& path) {
    if (bytes.size() < kPrefixLength || !acceptedVersion(byteAt(bytes, 0))) notATable(path);
    DbfHeader h;
    h.version = byteAt(bytes, 0);
    // Byte 1 holds years counted from 1900; month and day are taken as stored.
    h.lastUpdate = {1900 + byteAt(bytes, 1), byteAt(bytes, 2), byteAt(bytes, 3)};
    h.recordCount = le32(bytes, kCountOffset);
    h.headerLength = le16(bytes, 8);
    h.recordLength = le16(bytes, 10);
    h.productionIndex = byteAt(bytes, kIndexFlagOffset) != 0;
    h.language = byteAt(bytes, 29);

    // The header needs at least the prefix, one descriptor and the terminator, 65 bytes. It must
    // also lie inside both the file and `bytes`, so every index below headerLength can be read
    // from `bytes`.
    if (h.headerLength < kPrefixLength + kDescriptorLength + 1 || h.headerLength > fileSize ||
        h.headerLength > bytes.size()) {
        damaged(path, "неверная длина заголовка (" + std::to_string(h.headerLength) + ")");
    }
    std::size_t at = kPrefixLength;
    // The list ends only at a terminator found at the start of a descriptor slot. Running past
    // headerLength first counts as damage, and so does a slot with room for less than a whole
    // descriptor.
    for (;; at += kDescriptorLength) {
        if (at >= h.headerLength) damaged(path, "нет конца описаний полей");
        if (bytes[at] == kTerminator) break;
        if (at + kDescriptorLength > h.headerLength) damaged(path, "нет конца описаний полей");
        const std::string_view d = bytes.substr(at, kDescriptorLength);
        FieldLayout f;
        f.def.name = descriptorName(d);
        // The type letter is kept as it is found, even when FieldType names no such letter.
        f.def.type = static_cast<FieldType>(d[11]);
        f.def.length = byteAt(d, 16);
        f.def.decimals = byteAt(d, 17);
        f.indexed = byteAt(d, 31) != 0;
        h.fields.push_back(std::move(f));
    }
    if (h.fields.empty()) damaged(path, "нет полей");

    // The wide reading is chosen only when the plain sum misses and the wide sum hits. One C field
    // with bytes 44 and 1 and a record length of 301 gives 45 plain and 301 wide, so it is read as
    // wide. Otherwise the plain reading must match.
    const bool wide = recordLengthOf(h.fields, bytes, false) != h.recordLength &&
                      recordLengthOf(h.fields, bytes, true) == h.recordLength;
    if (recordLengthOf(h.fields, bytes, wide) != h.recordLength) {
        damaged(path, "длина записи не совпадает с полями");
    }
    int offset = 1;
    for (std::size_t i = 0; i < h.fields.size(); ++i) {
        FieldDef& def = h.fields[i].def;
        // The definitions get the same reading: the width takes the decimals byte as its high
        // byte, and the decimals become 0.
        if (wide && def.type == FieldType::Character) {
            def.length += def.decimals << 8;
            def.decimals = 0;
        }
        if (def.length == 0) damaged(path, "поле " + cp1251ToUtf8(def.name) + " нулевой длины");
        if (def.type == FieldType::Date && def.length != 8) {
            damaged(path, "поле даты " + cp1251ToUtf8(def.name) + " длиной не 8 байт");
        }
        // Offsets accumulate from 1; widths 10 and 8 give offsets 1 and 11.
        h.fields[i].offset = offset;
        offset += def.length;
    }
    return h;
}

// Only C and D fields are accepted. The last-update date and the record count stay at their
// defaults.
DbfHeader newHeader(const std::vector<FieldDef>& fields, const std::string& path) {
    auto bad = [&](const std::string& why) -> void {
        throw EngineError("Нельзя создать таблицу " + path + ": " + why);
    };
    if (fields.empty()) bad("нет полей");
    DbfHeader h;
    h.version = 0x03;
    h.language = kLanguageCp1251;
    int offset = 1;
    for (const FieldDef& def : fields) {
        if (!validName(def.name)) bad("недопустимое имя поля \"" + cp1251ToUtf8(def.name) + "\"");
        for (const FieldLayout& other : h.fields) {
            // The name is checked against every field accepted so far, without regard to letter
            // case.
            if (cp1251EqualNoCase(other.def.name, def.name)) bad("поле " + def.name + " дважды");
        }
        FieldDef f = def;
        if (f.type == FieldType::Date) {
            f.length = 8;
            f.decimals = 0;
        } else if (f.type == FieldType::Character) {
            if (f.length < 1 || f.length > kMaxCharacterWidth) {
                bad("ширина поля " + f.name + " вне 1..254");
            }
            f.decimals = 0;
        } else {
            bad("поле " + f.name + " не текст и не дата");
        }
        // Offset as in parseHeader; newHeader creates no index, so indexed is false.
        h.fields.push_back({f, offset, false});
        offset += f.length;
    }
    // The offset already counts the flag byte, so it equals the record length, which is stored in
    // 16 bits.
    if (offset > 0xFFFF) bad("слишком длинная запись");
    h.recordLength = static_cast<std::uint16_t>(offset);
    // With two fields this gives 32 + 64 + 1 = 97.
    h.headerLength =
        static_cast<std::uint16_t>(kPrefixLength + kDescriptorLength * h.fields.size() + 1);
    return h;
}

std::string encodeHeader(const DbfHeader& h) {
    std::string b(kPrefixLength, '\0');
    b[0] = static_cast<char>(h.version);
    b.replace(kDateOffset, 7, encodeDateAndCount(h.lastUpdate, h.recordCount));
    putLe16(b, 8, h.headerLength);
    putLe16(b, 10, h.recordLength);
    b[kIndexFlagOffset] = h.productionIndex ? 1 : 0;
    b[29] = static_cast<char>(h.language);
    for (const FieldLayout& f : h.fields) {
        std::string d(kDescriptorLength, '\0');
        d.replace(0, f.def.name.size(), f.def.name);
        d[11] = static_cast<char>(f.def.type);
        // Only the low byte of the width is written.
        d[16] = static_cast<char>(f.def.length & 0xFF);
        d[17] = static_cast<char>(f.def.decimals);
        d[31] = f.indexed ? 1 : 0;
        b += d;
    }
    b += kTerminator;
    // Zero bytes are added when headerLength asks for more than the descriptors need; a shorter
    // headerLength never cuts the result.
    b.resize(std::max<std::size_t>(b.size(), h.headerLength), '\0');
    return b;
}

std::string encodeDateAndCount(const Date& date, std::uint32_t count) {
    std::string b(7, '\0');
    // The year is clamped so that years outside 1900..2155 cannot wrap around the byte.
    b[0] = static_cast<char>(std::clamp(date.year - 1900, 0, 255));
    b[1] = static_cast<char>(date.month);
    b[2] = static_cast<char>(date.day);
    // The count lands at bytes 4 to 7 of the header, little-endian.
    putLe32(b, 3, count);
    return b;
}

}  // namespace velmora::dbf
