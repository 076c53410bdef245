/*
 * Translates between a tag list and the fixed-size header blocks of an .mdx index, with every
 * multi-byte field little-endian. Before writing, checkTags validates the tags. The file header
 * gets a tag table threaded as a name tree, and each tag gets a header block holding its key
 * geometry and field. Reading goes the other way: decodeHeader refuses layouts it cannot handle as
 * unsupported and inconsistent ones as damaged. Tag names are upper-cased in cp1251.
 */
#include "dbase/mdx_format.h"

#include <algorithm>

#include "dbase/byte_order.h"
#include "dbase/mdx_file_reader.h"
#include "platform/codepage.h"
#include "platform/error.h"

namespace velmora::mdx {
namespace {

using dbf::byteAt;
using dbf::le16;
using dbf::le32;
using dbf::putLe16;
using dbf::putLe32;

constexpr std::size_t kTagTableOffset = 544;
constexpr std::size_t kTagEntryLength = 32;
constexpr std::size_t kTagSlots = 48;
constexpr std::size_t kExpressionOffset = 24;
constexpr std::size_t kExpressionLength = 220;
constexpr std::size_t kMaxNameLength = 10;
constexpr std::size_t kMaxTableNameLength = 15;
constexpr std::uint8_t kVersion = 2;
constexpr std::uint8_t kFormatDescending = 0x08;
constexpr std::uint8_t kFormatCharacter = 0x10;
constexpr std::uint8_t kFormatDistinct = 0x20;
constexpr std::uint8_t kFormatUnique = 0x40;

void putDate(std::string& b, std::size_t i, const Date& d) {
    // Year as an offset from 1900, clamped to one byte: 2003 becomes 103, and years before 1900
    // become 0.
    b[i] = static_cast<char>(std::clamp(d.year - 1900, 0, 255));
    b[i + 1] = static_cast<char>(d.month);
    b[i + 2] = static_cast<char>(d.day);
}

// A NUL-ended text of at most `max` bytes, trailing blanks dropped.
std::string cString(std::string_view b, std::size_t i, std::size_t max) {
    std::string s(b.substr(i, max));
    // Cut at the first NUL. find gives npos when there is none, and min then keeps the whole text.
    s.resize(std::min(s.find('\0'), s.size()));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Byte by byte in cp1251, so tag names match in any letter case.
std::string upper(std::string s) {
    for (char& c : s) c = cp1251Upper(c);
    return s;
}

[[noreturn]] void notAnIndex(const std::string& path) {
    throw EngineError("Файл " + path + " не является индексом dBASE IV (.mdx)");
}

[[noreturn]] void unsupported(const std::string& path, const std::string& why) {
    throw EngineError("Индекс " + path + " не поддерживается: " + why);
}

// dBASE threads the tag table as a binary tree ordered by tag name: bytes 16 and 17 of an
// entry are the 1-based numbers of its lower and higher children, byte 18 its parent.
void threadTagNames(std::string& image, const std::vector<TagDef>& tags) {
    // Tag 0 is the root. Each later tag walks down from it, taking byte 16 when its upper-cased
    // name sorts lower and 17 otherwise, until it finds an empty slot. With NAME, CODE, TOWN,
    // entry 0 gets 2 at byte 16 and 3 at byte 17, and both children get 1 at byte 18.
    for (std::size_t i = 1; i < tags.size(); ++i) {
        const std::string name = upper(tags[i].name);
        std::size_t at = 0;
        for (;;) {
            const std::size_t entry = kTagTableOffset + at * kTagEntryLength;
            const std::size_t side = name < upper(tags[at].name) ? 16 : 17;
            const std::uint8_t child = byteAt(image, entry + side);
            if (child == 0) {
                image[entry + side] = static_cast<char>(i + 1);
                image[kTagTableOffset + i * kTagEntryLength + 18] = static_cast<char>(at + 1);
                break;
            }
            // Child numbers are 1-based.
            at = child - 1u;
        }
    }
}

}  // namespace

std::size_t itemLength(int keyLength) {
    // Key plus 4 bytes, rounded up to a multiple of 4: key 10 gives 16, and key 12 gives 16.
    return (static_cast<std::size_t>(keyLength) + 4 + 3) & ~std::size_t{3};
}

// Leaves room after a full leaf for the zero slot that marks it a leaf.
std::size_t keysPerBlock(int keyLength) { return (kBlockSize - 12) / itemLength(keyLength); }

// Throws at the first faulty tag. Duplicate names are found regardless of letter case.
void checkTags(const std::vector<TagDef>& tags, const std::string& path) {
    const auto refuse = [&](const std::string& why) {
        throw EngineError("Нельзя создать индекс " + path + ": " + why);
    };
    if (tags.empty()) refuse("нет ни одного тега");
    if (tags.size() > kMaxTags) refuse("больше " + std::to_string(kMaxTags) + " тегов");
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const TagDef& t = tags[i];
        if (t.name.empty() || t.name.size() > kMaxNameLength ||
            t.name.find('\0') != std::string::npos) {
            refuse("имя тега «" + t.name + "» пустое или длиннее 10 знаков");
        }
        // The field must be shorter than the expression area, so that the zero-filled tag header
        // keeps a NUL after it.
        if (t.field.empty() || t.field.size() >= kExpressionLength) {
            refuse("у тега " + t.name + " не задано поле");
        }
        if (t.keyLength < 1 || t.keyLength > kMaxKeyLength) {
            refuse("ключ тега " + t.name + " длиннее " + std::to_string(kMaxKeyLength) +
                   " байт или пуст");
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (upper(tags[j].name) == upper(t.name)) refuse("тег " + t.name + " задан дважды");
        }
    }
}

// Checks the version and block geometry, then reads each used tag's header block at its page
// number times kPageSize. Descending or non-character keys are refused as unsupported. A tag
// counts as unique when either the unique or the distinct flag is set.
StoredIndex decodeHeader(IndexFileReader& file, const std::string& path) {
    if (file.size() < kFileHeaderLength) notAnIndex(path);
    const std::string image(file.read(0, kFileHeaderLength));
    if (byteAt(image, 0) != kVersion) notAnIndex(path);
    if (le16(image, 20) != kBlockSize / kPageSize || le16(image, 22) != kBlockSize) {
        unsupported(path, "размер блока не 1024 байта");
    }
    const std::size_t used = le16(image, 28);
    if (byteAt(image, 26) != kTagEntryLength || used > kMaxTags) {
        throwDamaged(path, "неверная таблица тегов");
    }
    StoredIndex index;
    index.tableName = cString(image, 4, 16);
    index.created = {1900 + byteAt(image, 1), byteAt(image, 2), byteAt(image, 3)};
    index.updated = {1900 + byteAt(image, 44), byteAt(image, 45), byteAt(image, 46)};
    index.language = byteAt(image, 31);
    for (std::size_t i = 0; i < used; ++i) {
        const std::size_t entry = kTagTableOffset + i * kTagEntryLength;
        StoredTag tag;
        tag.def.name = cString(image, entry + 4, 11);
        // Widened before multiplying so a large page number cannot wrap.
        const std::uint64_t headerAt = std::uint64_t{le32(image, entry)} * kPageSize;
        if (headerAt < kFileHeaderLength || headerAt + kBlockSize > file.size()) {
            throwDamaged(path, "заголовок тега " + tag.def.name + " за пределами файла");
        }
        const std::string header(file.read(headerAt, kBlockSize));
        const std::uint8_t format = byteAt(header, 8);
        if (header[9] != 'C') unsupported(path, "ключ тега " + tag.def.name + " не символьный");
        if (format & kFormatDescending) {
            unsupported(path, "тег " + tag.def.name + " упорядочен по убыванию");
        }
        tag.rootPage = le32(header, 0);
        tag.def.keyLength = static_cast<int>(le16(header, 12));
        tag.keysPerBlock = le16(header, 14);
        tag.itemLength = le16(header, 18);
        tag.def.unique = (format & (kFormatUnique | kFormatDistinct)) != 0;
        std::string expression = cString(header, kExpressionOffset, kExpressionLength);
        // Leading blanks removed; cString already dropped the trailing ones.
        expression.erase(0, std::min(expression.find_first_not_of(' '), expression.size()));
        tag.def.field = std::move(expression);
        // These bounds ensure an item holds the key plus 4 bytes and that a node header with
        // keysPerBlock items fits in one block.
        if (tag.def.keyLength < 1 || tag.def.keyLength > kMaxKeyLength ||
            tag.itemLength < static_cast<std::size_t>(tag.def.keyLength) + 4 ||
            tag.keysPerBlock < 2 ||
            kNodeHeaderLength + tag.keysPerBlock * tag.itemLength > kBlockSize) {
            throwDamaged(path, "неверная длина ключа тега " + tag.def.name);
        }
        index.tags.push_back(std::move(tag));
    }
    return index;
}

// headerPages needs one page per tag. The tags are expected to have passed checkTags, since the
// tag table fits only kMaxTags entries. Bytes not set here stay zero.
std::string encodeFileHeader(const std::string& tableName, const Date& created, const Date& updated,
                             std::uint8_t language, const std::vector<TagDef>& tags,
                             const std::vector<std::uint32_t>& headerPages,
                             std::uint32_t totalPages) {
    std::string image(kFileHeaderLength, '\0');
    image[0] = static_cast<char>(kVersion);
    putDate(image, 1, created);
    // Longer table names keep only their first kMaxTableNameLength bytes.
    image.replace(4, std::min(tableName.size(), kMaxTableNameLength), tableName, 0,
                  kMaxTableNameLength);
    putLe16(image, 20, kBlockSize / kPageSize);
    putLe16(image, 22, kBlockSize);
    image[24] = 1;  // a production index
    image[25] = static_cast<char>(kTagSlots);
    image[26] = static_cast<char>(kTagEntryLength);
    putLe16(image, 28, static_cast<std::uint32_t>(tags.size()));
    image[31] = static_cast<char>(language);
    putLe32(image, 32, totalPages);
    putDate(image, 44, updated);
    image[529] = 1;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const std::size_t entry = kTagTableOffset + i * kTagEntryLength;
        putLe32(image, entry, headerPages[i]);
        // decodeHeader reads 11 bytes here, so a 10-byte name still ends in a NUL.
        const std::string name = upper(tags[i].name).substr(0, kMaxNameLength);
        image.replace(entry + 4, name.size(), name);
        image[entry + 15] = static_cast<char>(kFormatCharacter);
        image[entry + 19] = 2;
        image[entry + 20] = 'C';
    }
    // Threaded last, because the tree bytes lie inside the entries written above.
    threadTagNames(image, tags);
    return image;
}

std::string encodeTagHeader(const TagDef& def, std::uint32_t rootPage, std::uint32_t pages) {
    std::string block(kBlockSize, '\0');
    // decodeHeader reads the unique flag back as unique, so the setting survives a write and read.
    const std::uint8_t format = kFormatCharacter | (def.unique ? kFormatUnique : 0);
    putLe32(block, 0, rootPage);
    putLe32(block, 4, pages);
    block[8] = static_cast<char>(format);
    block[9] = 'C';
    putLe16(block, 12, static_cast<std::uint32_t>(def.keyLength));
    // Derived from the key length, so these values meet decodeHeader's checks.
    putLe16(block, 14, static_cast<std::uint32_t>(keysPerBlock(def.keyLength)));
    putLe16(block, 18, static_cast<std::uint32_t>(itemLength(def.keyLength)));
    putLe16(block, 20, 2);
    block[23] = def.unique ? 1 : 0;
    block.replace(kExpressionOffset, def.field.size(), def.field);
    block[246] = 1;  // the tag has keys (no FOR filter)
    return block;
}

// For a file that is structurally inconsistent, as opposed to the unsupported() cases of a layout
// this code does not handle.
void throwDamaged(const std::string& path, const std::string& why) {
    throw EngineError("Индекс " + path + " повреждён: " + why);
}

}  // namespace velmora::mdx
