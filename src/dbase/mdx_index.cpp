#include "dbase/mdx_index.h"

#include <algorithm>

#include "dbase/file_io.h"
#include "dbase/mdx_format.h"
#include "dbase/mdx_tag_keys.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/text_file.h"

namespace velmora {

struct MdxIndex::Tag {
    mdx::StoredTag stored;
    /// Null until the entries are read from m_image.
    std::unique_ptr<MdxTagKeys> keys;
};

MdxIndex::MdxIndex() = default;

MdxIndex::~MdxIndex() {
    try {
        close();
    } catch (...) {
        // The owner closes explicitly to hear of a failed write; here it can only be dropped.
    }
}

void MdxIndex::create(const std::string& mdxPath, const std::string& tableName,
                      const std::vector<TagDef>& tags, std::uint8_t language, const Date& today) {
    mdx::checkTags(tags, mdxPath);
    std::vector<MdxTagKeys> empty;
    empty.reserve(tags.size());
    std::vector<mdx::TagContent> contents;
    for (const TagDef& def : tags) {
        empty.emplace_back(def.keyLength, def.unique);
        contents.push_back({def, empty.back()});
    }
    dbf::replaceFile(mdxPath,
                     mdx::encode(utf8ToCp1251(tableName), today, today, language, contents));
}

void MdxIndex::open(const std::string& mdxPath, bool writable, std::uint32_t recordCount) {
    close();
    std::optional<std::string> image = readWholeFile(mdxPath);
    if (!image) throw EngineError("Не удалось прочитать индекс " + mdxPath);
    mdx::StoredIndex stored = mdx::decodeHeader(*image, mdxPath);
    m_path = mdxPath;
    m_writable = writable;
    m_recordCount = recordCount;
    m_tableName = std::move(stored.tableName);
    m_created = stored.created;
    m_updated = stored.updated;
    m_language = stored.language;
    m_image = std::move(*image);
    for (mdx::StoredTag& tag : stored.tags) {
        m_tagDefs.push_back(tag.def);
        m_tags.push_back({std::move(tag), nullptr});
    }
    m_open = true;
}

void MdxIndex::close() {
    if (!m_open) return;
    try {
        flush();
    } catch (...) {
        reset();
        throw;
    }
    reset();
}

void MdxIndex::reset() {
    m_open = false;
    m_writable = false;
    m_dirty = false;
    m_path.clear();
    m_tableName.clear();
    m_tagDefs.clear();
    m_tags.clear();
    m_image = std::string();
}

int MdxIndex::tagIndex(std::string_view name) const {
    for (std::size_t i = 0; i < m_tagDefs.size(); ++i) {
        if (cp1251EqualNoCase(m_tagDefs[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

MdxIndex::Tag& MdxIndex::tagAt(std::size_t tag) const {
    if (!m_open) throw EngineError("Индекс не открыт");
    if (tag >= m_tags.size()) {
        throw EngineError("В индексе " + m_path + " нет тега номер " + std::to_string(tag + 1));
    }
    return m_tags[tag];
}

void MdxIndex::requireWritable() const {
    if (m_open && !m_writable) {
        throw EngineError("Индекс " + m_path + " открыт только для чтения");
    }
}

MdxTagKeys& MdxIndex::keysOf(std::size_t tag) const {
    Tag& t = tagAt(tag);
    if (!t.keys) {
        auto keys = std::make_unique<MdxTagKeys>(t.stored.def.keyLength, t.stored.def.unique);
        mdx::decodeEntries(
            m_image, t.stored, m_path, [&](std::string_view key, std::uint32_t recno) {
                if (recno > m_recordCount) {
                    throw EngineError("Индекс " + m_path + " не соответствует таблице: в теге " +
                                      t.stored.def.name + " есть запись " + std::to_string(recno) +
                                      ", а в таблице " + std::to_string(m_recordCount) +
                                      " записей");
                }
                bool added = false;
                try {
                    added = keys->insert(key, recno);
                } catch (const EngineError& e) {  // the same record twice, an absurd number
                    throw EngineError("Индекс " + m_path + " повреждён: " + e.what());
                }
                if (!added) {
                    throw EngineError("Индекс " + m_path + " повреждён: ключ записи " +
                                      std::to_string(recno) + " повторяется в уникальном теге " +
                                      t.stored.def.name);
                }
            });
        t.keys = std::move(keys);
        releaseImageWhenLoaded();
    }
    return *t.keys;
}

void MdxIndex::releaseImageWhenLoaded() const {
    const bool allLoaded =
        std::all_of(m_tags.begin(), m_tags.end(), [](const Tag& t) { return t.keys != nullptr; });
    if (allLoaded) m_image = std::string();
}

MdxTagKeys& MdxIndex::changeableKeysOf(std::size_t tag) {
    requireWritable();
    return keysOf(tag);
}

void MdxIndex::loadAll() const {
    for (std::size_t i = 0; i < m_tags.size(); ++i) keysOf(i);
}

std::string_view MdxIndex::normalized(std::size_t tag, std::string_view key,
                                      std::string& buffer) const {
    const std::size_t length = static_cast<std::size_t>(m_tagDefs[tag].keyLength);
    if (key.size() == length) return key;
    buffer.assign(key.substr(0, length));
    buffer.resize(length, ' ');
    return buffer;
}

bool MdxIndex::contains(std::size_t tag, std::string_view key) const {
    const MdxTagKeys& keys = keysOf(tag);
    return keys.contains(normalized(tag, key, m_keyBuffer));
}

bool MdxIndex::insert(std::size_t tag, std::string_view key, std::uint32_t recno) {
    MdxTagKeys& keys = changeableKeysOf(tag);
    const bool added = keys.insert(normalized(tag, key, m_keyBuffer), recno);
    m_dirty = m_dirty || added;
    return added;
}

bool MdxIndex::replace(std::size_t tag, std::string_view oldKey, std::string_view newKey,
                       std::uint32_t recno) {
    MdxTagKeys& keys = changeableKeysOf(tag);
    const bool moved = keys.replace(normalized(tag, oldKey, m_keyBuffer),
                                    normalized(tag, newKey, m_otherKeyBuffer), recno);
    m_dirty = m_dirty || moved;
    return moved;
}

std::vector<std::uint32_t> MdxIndex::build(
    std::size_t tag, std::uint32_t recordCount,
    const std::function<std::string_view(std::uint32_t)>& keyOf) {
    requireWritable();
    // The stored entries are not read: they may be the damage this rebuild mends.
    Tag& t = tagAt(tag);
    t.keys = std::make_unique<MdxTagKeys>(t.stored.def.keyLength, t.stored.def.unique);
    releaseImageWhenLoaded();
    MdxTagKeys& keys = *t.keys;
    m_dirty = true;
    std::vector<std::uint32_t> refused;
    for (std::uint32_t recno = 1; recno <= recordCount; ++recno) {
        if (!keys.insert(normalized(tag, keyOf(recno), m_keyBuffer), recno))
            refused.push_back(recno);
    }
    return refused;
}

void MdxIndex::truncate(std::uint32_t recordCount) {
    for (std::size_t i = 0; i < m_tags.size(); ++i) {
        MdxTagKeys& keys = changeableKeysOf(i);
        const std::size_t before = keys.size();
        keys.truncate(recordCount);
        m_dirty = m_dirty || keys.size() != before;
    }
}

std::uint32_t MdxIndex::highestRecord() const {
    std::uint32_t highest = 0;
    for (std::size_t i = 0; i < m_tags.size(); ++i) {
        highest = std::max(highest, keysOf(i).highestRecord());
    }
    return highest;
}

std::vector<std::pair<std::string, std::uint32_t>> MdxIndex::walk(std::size_t tag) const {
    const MdxTagKeys& keys = keysOf(tag);
    std::vector<std::pair<std::string, std::uint32_t>> entries;
    entries.reserve(keys.size());
    for (std::uint32_t recno : keys.recordsInKeyOrder()) {
        entries.emplace_back(std::string(keys.keyOf(recno)), recno);
    }
    return entries;
}

void MdxIndex::flush() {
    if (!m_open || !m_dirty) return;
    loadAll();
    std::vector<mdx::TagContent> contents;
    for (std::size_t i = 0; i < m_tags.size(); ++i)
        contents.push_back({m_tagDefs[i], *m_tags[i].keys});
    dbf::replaceFile(m_path, mdx::encode(m_tableName, m_created, m_updated, m_language, contents));
    m_dirty = false;
}

}  // namespace velmora
