#include "dbase/mdx_format.h"

#include <algorithm>
#include <cstring>

#include "dbase/byte_order.h"
#include "platform/codepage.h"
#include "platform/error.h"

namespace velmora::mdx {
namespace {

using dbf::byteAt;
using dbf::le16;
using dbf::le32;
using dbf::putLe16;
using dbf::putLe32;

constexpr std::size_t kFileHeaderLength = 2048;
constexpr std::size_t kTagTableOffset = 544;
constexpr std::size_t kTagEntryLength = 32;
constexpr std::size_t kTagSlots = 48;
constexpr std::size_t kNodeHeaderLength = 8;
constexpr std::size_t kExpressionOffset = 24;
constexpr std::size_t kExpressionLength = 220;
constexpr std::size_t kMaxNameLength = 10;
constexpr std::size_t kMaxTableNameLength = 15;
constexpr std::uint8_t kVersion = 2;
constexpr std::uint8_t kFormatDescending = 0x08;
constexpr std::uint8_t kFormatCharacter = 0x10;
constexpr std::uint8_t kFormatDistinct = 0x20;
constexpr std::uint8_t kFormatUnique = 0x40;
/// Deeper than any tree of 2^32 records could be: a deeper walk is going round a loop.
constexpr int kMaxDepth = 32;

void putDate(std::string& b, std::size_t i, const Date& d) {
    b[i] = static_cast<char>(std::clamp(d.year - 1900, 0, 255));
    b[i + 1] = static_cast<char>(d.month);
    b[i + 2] = static_cast<char>(d.day);
}

// A NUL-ended text of at most `max` bytes, trailing blanks dropped.
std::string cString(std::string_view b, std::size_t i, std::size_t max) {
    std::string s(b.substr(i, max));
    s.resize(std::min(s.find('\0'), s.size()));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string upper(std::string s) {
    for (char& c : s) c = cp1251Upper(c);
    return s;
}

[[noreturn]] void notAnIndex(const std::string& path) {
    throw EngineError("Файл " + path + " не является индексом dBASE IV (.mdx)");
}

[[noreturn]] void damaged(const std::string& path, const std::string& why) {
    throw EngineError("Индекс " + path + " повреждён: " + why);
}

[[noreturn]] void unsupported(const std::string& path, const std::string& why) {
    throw EngineError("Индекс " + path + " не поддерживается: " + why);
}

std::size_t divUp(std::size_t a, std::size_t b) { return (a + b - 1) / b; }

// Spreads `total` items over `parts` nodes as evenly as can be; the share of node `i`.
std::size_t share(std::size_t total, std::size_t parts, std::size_t i) {
    return total / parts + (i < total % parts ? 1 : 0);
}

// Lays out one tag's B-tree in blocks appended to the image, leaves first, then each level
// of interior nodes up to the root. A leaf entry is a record number and its key. An interior
// node counts its keys, one per child but the last (the child's page and the child's highest
// key), then holds the last child's page in the next slot; readers tell a leaf by a zero there.
class TreeWriter {
public:
    TreeWriter(std::string& image, const MdxTagKeys& keys)
        : m_image(image),
          m_keys(keys),
          m_keyLength(static_cast<std::size_t>(keys.keyLength())),
          m_item(itemLength(keys.keyLength())),
          m_perBlock(keysPerBlock(keys.keyLength())) {}

    /// Writes the nodes and returns the root's page.
    std::uint32_t write() {
        const std::vector<std::uint32_t> records = m_keys.recordsInKeyOrder();
        const std::size_t leaves = std::max<std::size_t>(1, divUp(records.size(), m_perBlock));
        m_image.reserve(m_image.size() + (leaves + leaves / (m_perBlock - 1) + 2) * kBlockSize);

        std::vector<Node> level;
        level.reserve(leaves);
        std::size_t next = 0;
        for (std::size_t i = 0; i < leaves; ++i) {
            const std::size_t n = share(records.size(), leaves, i);
            const std::size_t at = newBlock();
            putLe32(m_image, at, static_cast<std::uint32_t>(n));
            for (std::size_t e = 0; e < n; ++e)
                putEntry(at, e, records[next + e], records[next + e]);
            next += n;
            level.push_back({pageOf(at), n > 0 ? records[next - 1] : 0});
        }
        while (level.size() > 1) {
            // Each parent takes at least two children, so no interior node is keyless.
            const std::size_t parents = divUp(level.size(), m_perBlock);
            std::vector<Node> upper;
            std::size_t child = 0;
            for (std::size_t i = 0; i < parents; ++i) {
                const std::size_t n = share(level.size(), parents, i);
                const std::size_t at = newBlock();
                putLe32(m_image, at, static_cast<std::uint32_t>(n - 1));
                for (std::size_t e = 0; e < n; ++e) {
                    const Node& c = level[child + e];
                    putEntry(at, e, c.page, c.lastRecord);
                }
                child += n;
                upper.push_back({pageOf(at), level[child - 1].lastRecord});
            }
            level = std::move(upper);
        }
        return level.front().page;
    }

private:
    struct Node {
        std::uint32_t page;
        /// The record whose key is the highest in the subtree (0 for the empty root leaf).
        std::uint32_t lastRecord;
    };

    static std::uint32_t pageOf(std::size_t at) {
        return static_cast<std::uint32_t>(at / kPageSize);
    }

    std::size_t newBlock() {
        const std::size_t at = m_image.size();
        m_image.resize(at + kBlockSize, '\0');
        return at;
    }

    void putEntry(std::size_t block, std::size_t entry, std::uint32_t value,
                  std::uint32_t keyRecord) {
        const std::size_t at = block + kNodeHeaderLength + entry * m_item;
        putLe32(m_image, at, value);
        if (keyRecord != 0) {
            std::memcpy(m_image.data() + at + 4, m_keys.keyOf(keyRecord).data(), m_keyLength);
        }
    }

    std::string& m_image;
    const MdxTagKeys& m_keys;
    std::size_t m_keyLength;
    std::size_t m_item;
    std::size_t m_perBlock;
};

// dBASE threads the tag table as a binary tree ordered by tag name: bytes 16 and 17 of an
// entry are the 1-based numbers of its lower and higher children, byte 18 its parent.
void threadTagNames(std::string& image, const std::vector<TagContent>& tags) {
    for (std::size_t i = 1; i < tags.size(); ++i) {
        const std::string name = upper(tags[i].def.name);
        std::size_t at = 0;
        for (;;) {
            const std::size_t entry = kTagTableOffset + at * kTagEntryLength;
            const std::size_t side = name < upper(tags[at].def.name) ? 16 : 17;
            const std::uint8_t child = byteAt(image, entry + side);
            if (child == 0) {
                image[entry + side] = static_cast<char>(i + 1);
                image[kTagTableOffset + i * kTagEntryLength + 18] = static_cast<char>(at + 1);
                break;
            }
            at = child - 1u;
        }
    }
}

// The tag's B-tree, read back leaf by leaf with every page checked before it is used.
class TreeReader {
public:
    TreeReader(std::string_view image, const StoredTag& tag, const std::string& path,
               const std::function<void(std::string_view, std::uint32_t)>& onEntry)
        : m_image(image),
          m_tag(tag),
          m_path(path),
          m_onEntry(onEntry),
          m_keyLength(static_cast<std::size_t>(tag.def.keyLength)),
          m_blocksLeft(image.size() / kBlockSize + 1) {}

    void read() { visit(m_tag.rootPage, 0); }

private:
    void visit(std::uint32_t page, int depth) {
        if (depth > kMaxDepth || m_blocksLeft-- == 0) {
            damaged(m_path, "узлы тега " + m_tag.def.name + " ссылаются друг на друга по кругу");
        }
        const std::string_view node = nodeAt(page);
        const std::uint32_t count = le32(node, 0);
        if (count > m_tag.keysPerBlock) {
            damaged(m_path, "в узле тега " + m_tag.def.name + " слишком много ключей");
        }
        const auto slot = [&](std::uint32_t e) { return kNodeHeaderLength + e * m_tag.itemLength; };
        const bool interior = count < m_tag.keysPerBlock && le32(node, slot(count)) != 0;
        if (interior) {
            for (std::uint32_t e = 0; e <= count; ++e) visit(le32(node, slot(e)), depth + 1);
            return;
        }
        for (std::uint32_t e = 0; e < count; ++e) {
            const std::uint32_t recno = le32(node, slot(e));
            const std::string_view key = node.substr(slot(e) + 4, m_keyLength);
            if (recno == 0) damaged(m_path, "нулевой номер записи в теге " + m_tag.def.name);
            if (!m_previous.empty() &&
                std::memcmp(m_previous.data(), key.data(), m_keyLength) > 0) {
                damaged(m_path, "ключи тега " + m_tag.def.name + " не упорядочены");
            }
            m_previous.assign(key);
            m_onEntry(key, recno);
        }
    }

    std::string_view nodeAt(std::uint32_t page) const {
        const std::uint64_t at = std::uint64_t{page} * kPageSize;
        if (at < kFileHeaderLength || at + kBlockSize > m_image.size()) {
            damaged(m_path, "узел тега " + m_tag.def.name + " за пределами файла");
        }
        return m_image.substr(at, kBlockSize);
    }

    std::string_view m_image;
    const StoredTag& m_tag;
    const std::string& m_path;
    const std::function<void(std::string_view, std::uint32_t)>& m_onEntry;
    std::size_t m_keyLength;
    std::size_t m_blocksLeft;
    std::string m_previous;
};

}  // namespace

std::size_t itemLength(int keyLength) {
    return (static_cast<std::size_t>(keyLength) + 4 + 3) & ~std::size_t{3};
}

// Leaves room after a full leaf for the zero slot that marks it a leaf.
std::size_t keysPerBlock(int keyLength) { return (kBlockSize - 12) / itemLength(keyLength); }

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

StoredIndex decodeHeader(std::string_view image, const std::string& path) {
    if (image.size() < kFileHeaderLength || byteAt(image, 0) != kVersion) notAnIndex(path);
    if (le16(image, 20) != kBlockSize / kPageSize || le16(image, 22) != kBlockSize) {
        unsupported(path, "размер блока не 1024 байта");
    }
    const std::size_t used = le16(image, 28);
    if (byteAt(image, 26) != kTagEntryLength || used > kMaxTags) {
        damaged(path, "неверная таблица тегов");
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
        const std::uint64_t headerAt = std::uint64_t{le32(image, entry)} * kPageSize;
        if (headerAt < kFileHeaderLength || headerAt + kBlockSize > image.size()) {
            damaged(path, "заголовок тега " + tag.def.name + " за пределами файла");
        }
        const std::string_view header = image.substr(headerAt, kBlockSize);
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
        expression.erase(0, std::min(expression.find_first_not_of(' '), expression.size()));
        tag.def.field = std::move(expression);
        if (tag.def.keyLength < 1 || tag.def.keyLength > kMaxKeyLength ||
            tag.itemLength < static_cast<std::size_t>(tag.def.keyLength) + 4 ||
            tag.keysPerBlock < 2 ||
            kNodeHeaderLength + tag.keysPerBlock * tag.itemLength > kBlockSize) {
            damaged(path, "неверная длина ключа тега " + tag.def.name);
        }
        index.tags.push_back(std::move(tag));
    }
    return index;
}

void decodeEntries(std::string_view image, const StoredTag& tag, const std::string& path,
                   const std::function<void(std::string_view, std::uint32_t)>& onEntry) {
    TreeReader(image, tag, path, onEntry).read();
}

std::string encode(const std::string& tableName, const Date& created, const Date& updated,
                   std::uint8_t language, const std::vector<TagContent>& tags) {
    std::string image(kFileHeaderLength, '\0');
    image[0] = static_cast<char>(kVersion);
    putDate(image, 1, created);
    image.replace(4, std::min(tableName.size(), kMaxTableNameLength), tableName, 0,
                  kMaxTableNameLength);
    putLe16(image, 20, kBlockSize / kPageSize);
    putLe16(image, 22, kBlockSize);
    image[24] = 1;  // a production index
    image[25] = static_cast<char>(kTagSlots);
    image[26] = static_cast<char>(kTagEntryLength);
    putLe16(image, 28, static_cast<std::uint32_t>(tags.size()));
    image[31] = static_cast<char>(language);
    putDate(image, 44, updated);
    image[529] = 1;

    for (std::size_t i = 0; i < tags.size(); ++i) {
        const TagDef& def = tags[i].def;
        const int keyLength = def.keyLength;
        const std::size_t headerAt = image.size();
        image.resize(headerAt + kBlockSize, '\0');
        const std::uint32_t root = TreeWriter(image, tags[i].keys).write();

        const std::size_t entry = kTagTableOffset + i * kTagEntryLength;
        putLe32(image, entry, static_cast<std::uint32_t>(headerAt / kPageSize));
        const std::string name = upper(def.name).substr(0, kMaxNameLength);
        image.replace(entry + 4, name.size(), name);
        image[entry + 15] = static_cast<char>(kFormatCharacter);
        image[entry + 19] = 2;
        image[entry + 20] = 'C';

        const std::uint8_t format = kFormatCharacter | (def.unique ? kFormatUnique : 0);
        putLe32(image, headerAt, root);
        putLe32(image, headerAt + 4,
                static_cast<std::uint32_t>((image.size() - headerAt) / kPageSize));
        image[headerAt + 8] = static_cast<char>(format);
        image[headerAt + 9] = 'C';
        putLe16(image, headerAt + 12, static_cast<std::uint32_t>(keyLength));
        putLe16(image, headerAt + 14, static_cast<std::uint32_t>(keysPerBlock(keyLength)));
        putLe16(image, headerAt + 18, static_cast<std::uint32_t>(itemLength(keyLength)));
        putLe16(image, headerAt + 20, 2);
        image[headerAt + 23] = def.unique ? 1 : 0;
        image.replace(headerAt + kExpressionOffset, def.field.size(), def.field);
        image[headerAt + 246] = 1;  // the tag has keys (no FOR filter)
    }
    threadTagNames(image, tags);
    putLe32(image, 32, static_cast<std::uint32_t>(image.size() / kPageSize));
    return image;
}

}  // namespace velmora::mdx
