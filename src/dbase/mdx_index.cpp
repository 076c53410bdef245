#include "dbase/mdx_index.h"

#include <algorithm>
#include <filesystem>

#include "dbase/mdx_entry_runs.h"
#include "dbase/mdx_file_reader.h"
#include "dbase/mdx_format.h"
#include "dbase/mdx_tag_keys.h"
#include "dbase/mdx_tree_cursor.h"
#include "dbase/mdx_tree_writer.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/replacement_file.h"

namespace velmora {
namespace {

// One tag to write: how many entries, and what adds them to its tree in key order.
struct TagOutput {
    std::uint64_t entries = 0;
    std::function<void(mdx::TreeWriter&)> fill;
};

// Writes a whole index file in place of `path`: the file header, then per tag its header and
// its tree. Returns each tag's root page.
std::vector<std::uint32_t> writeIndexFile(const std::string& path, const std::string& tableName,
                                          const Date& created, const Date& updated,
                                          std::uint8_t language, const std::vector<TagDef>& tags,
                                          const std::vector<TagOutput>& outputs) {
    try {
        ReplacementFile out(path);
        std::vector<std::uint32_t> headerPages;
        std::vector<std::uint32_t> roots;
        auto page = static_cast<std::uint32_t>(mdx::kFileHeaderLength / mdx::kPageSize);
        for (std::size_t i = 0; i < tags.size(); ++i) {
            mdx::TreeWriter tree(out, page + mdx::kBlockSize / mdx::kPageSize, tags[i].keyLength,
                                 outputs[i].entries);
            if (outputs[i].fill) outputs[i].fill(tree);
            roots.push_back(tree.finish());
            const auto pages =
                static_cast<std::uint32_t>(mdx::kBlockSize / mdx::kPageSize + tree.pages());
            const std::string header = mdx::encodeTagHeader(tags[i], roots.back(), pages);
            out.writeAt(header.data(), header.size(), std::uint64_t{page} * mdx::kPageSize);
            headerPages.push_back(page);
            page += pages;
        }
        const std::string header =
            mdx::encodeFileHeader(tableName, created, updated, language, tags, headerPages, page);
        out.writeAt(header.data(), header.size(), 0);
        out.commit();
        return roots;
    } catch (const EngineError&) {
        throw;
    } catch (const Error& e) {
        throw EngineError(e.what());
    }
}

// Which records a walk of a tag met, to find a record given twice as loading the entries into
// MdxTagKeys would.
class RecordSet {
public:
    enum class Mark { New, Absurd, Twice };

    Mark mark(std::uint32_t recno) {
        if (recno == 0 || recno > m_highest + MdxTagKeys::kMaxRecordGap) return Mark::Absurd;
        if (recno > m_highest) {
            m_highest = recno;
            if (recno / 64 >= m_bits.size()) m_bits.resize(recno / 64 + 1, 0);
        }
        std::uint64_t& word = m_bits[recno / 64];
        const std::uint64_t bit = std::uint64_t{1} << (recno % 64);
        if (word & bit) return Mark::Twice;
        word |= bit;
        return Mark::New;
    }

private:
    std::vector<std::uint64_t> m_bits;
    std::uint32_t m_highest = 0;
};

}  // namespace

struct MdxIndex::Tag {
    mdx::StoredTag stored;
    /// Every entry in memory: a unique tag, or one whose keys were edited. Null otherwise,
    /// and the tag is the file's entries up to `limit` followed by `appended`.
    std::unique_ptr<MdxTagKeys> keys;
    /// Whether the file's entries were read and checked.
    bool checked = false;
    /// False after build(): the file's entries are no longer the tag's.
    bool fromFile = true;
    std::uint32_t limit = UINT32_MAX;
    std::uint64_t fileEntries = 0;
    std::uint32_t fileHighest = 0;
    std::unique_ptr<mdx::EntryRuns> appended;
    /// While the tag collects appends in `appended`: the record after the highest it holds,
    /// whose entry goes straight in without the checks insert() makes of a record out of
    /// turn. 0 when the next insert must make them; every change to the tag's state but such
    /// an append clears it.
    std::uint32_t nextAppend = 0;
};

MdxIndex::MdxIndex(std::size_t memoryBudget) : m_memoryBudget(memoryBudget) {}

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
    writeIndexFile(mdxPath, utf8ToCp1251(tableName), today, today, language, tags,
                   std::vector<TagOutput>(tags.size()));
}

void MdxIndex::open(const std::string& mdxPath, bool writable, std::uint32_t recordCount) {
    close();
    auto file = std::make_unique<mdx::IndexFileReader>(mdxPath);
    mdx::StoredIndex stored = mdx::decodeHeader(*file, mdxPath);
    m_path = mdxPath;
    m_writable = writable;
    m_recordCount = recordCount;
    m_tableName = std::move(stored.tableName);
    m_created = stored.created;
    m_updated = stored.updated;
    m_language = stored.language;
    m_file = std::move(file);
    m_spill =
        std::make_unique<mdx::SpillFile>(std::filesystem::path(mdxPath).parent_path().string());
    for (mdx::StoredTag& tag : stored.tags) {
        m_tagDefs.push_back(tag.def);
        Tag t;
        t.stored = std::move(tag);
        m_tags.push_back(std::move(t));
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
    m_file.reset();
    m_spill.reset();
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

void MdxIndex::recordPastTable(const Tag& t, std::uint32_t recno) const {
    throw EngineError("Индекс " + m_path + " не соответствует таблице: в теге " +
                      t.stored.def.name + " есть запись " + std::to_string(recno) +
                      ", а в таблице " + std::to_string(m_recordCount) + " записей");
}

// Reads a tag's entries in the file once, with every check that loading them would make, and
// learns how many there are and the highest record. A unique tag is loaded instead, and so is
// a tag whose equal keys are not in record order (another program wrote it): loading sorts.
void MdxIndex::checkFileEntries(std::size_t tag) const {
    Tag& t = tagAt(tag);
    if (t.keys || t.checked) return;
    if (t.stored.def.unique) {
        keysOf(tag);
        return;
    }
    if (t.fromFile) {
        mdx::TreeCursor cursor(*m_file, t.stored);
        RecordSet seen;
        std::string_view key;
        std::uint32_t recno = 0;
        std::string previous;
        std::uint32_t previousRecord = 0;
        bool inOrder = true;
        std::uint64_t entries = 0;
        std::uint32_t highest = 0;
        while (cursor.next(key, recno)) {
            if (recno > m_recordCount) recordPastTable(t, recno);
            switch (seen.mark(recno)) {
                case RecordSet::Mark::Absurd:
                    throw EngineError("Индекс " + m_path + " повреждён: Неверный номер записи " +
                                      std::to_string(recno) + " в индексе");
                case RecordSet::Mark::Twice:
                    throw EngineError("Индекс " + m_path + " повреждён: Запись " +
                                      std::to_string(recno) + " уже есть в индексе");
                case RecordSet::Mark::New:
                    break;
            }
            inOrder = inOrder && !(key == previous && recno < previousRecord);
            previous.assign(key);
            previousRecord = recno;
            ++entries;
            highest = std::max(highest, recno);
        }
        if (!inOrder) {
            keysOf(tag);
            return;
        }
        t.fileEntries = entries;
        t.fileHighest = highest;
    }
    t.checked = true;
}

// Counts the file's entries of a tag up to its limit again, after records were cut off.
void MdxIndex::countFileEntries(Tag& t) const {
    mdx::TreeEntries entries(*m_file, t.stored, t.limit);
    t.fileEntries = 0;
    t.fileHighest = 0;
    while (entries.next()) {
        ++t.fileEntries;
        t.fileHighest = std::max(t.fileHighest, entries.records().front());
    }
}

std::uint32_t MdxIndex::highestOf(const Tag& t) const {
    if (t.keys) return t.keys->highestRecord();
    const std::uint32_t fromFile = t.fromFile ? t.fileHighest : 0;
    return std::max(fromFile, t.appended ? t.appended->highest() : 0u);
}

// Every entry of a tag held in the file and in runs, in key order, a key and its records at a
// time.
void MdxIndex::forEachGroup(Tag& t, const mdx::GroupFn& onGroup) const {
    std::unique_ptr<mdx::TreeEntries> fileEntries;
    std::vector<mdx::EntrySource*> sources;
    if (t.fromFile) {
        fileEntries = std::make_unique<mdx::TreeEntries>(*m_file, t.stored, t.limit);
        sources.push_back(fileEntries.get());
    }
    if (t.appended) {
        for (mdx::EntrySource* s : t.appended->sources()) sources.push_back(s);
    }
    mdx::mergeEntries(sources, static_cast<std::size_t>(t.stored.def.keyLength), onGroup);
}

MdxTagKeys& MdxIndex::keysOf(std::size_t tag) const {
    Tag& t = tagAt(tag);
    if (t.keys) return *t.keys;
    auto keys = std::make_unique<MdxTagKeys>(t.stored.def.keyLength, t.stored.def.unique);
    // Entries read from the file are checked against the table; those appended since came
    // from it.
    const bool fileOnly = !t.checked && t.fromFile;
    forEachGroup(t, [&](std::string_view key, std::span<const std::uint32_t> records) {
        for (const std::uint32_t recno : records) {
            if (fileOnly && recno > m_recordCount) recordPastTable(t, recno);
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
        }
    });
    t.keys = std::move(keys);
    t.appended.reset();
    t.nextAppend = 0;
    return *t.keys;
}

MdxTagKeys& MdxIndex::changeableKeysOf(std::size_t tag) {
    requireWritable();
    return keysOf(tag);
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
    // The common case of a run of appends: the next record of a tag that collects them, its
    // key the field's bytes (m_writable is only ever set on an open index).
    if (m_writable && tag < m_tags.size()) {
        Tag& t = m_tags[tag];
        if (recno == t.nextAppend && recno != 0 &&
            key.size() == static_cast<std::size_t>(t.stored.def.keyLength)) {
            t.appended->add(key, recno);
            t.nextAppend = recno + 1;
            m_dirty = true;
            return true;
        }
    }
    requireWritable();
    checkFileEntries(tag);
    Tag& t = tagAt(tag);
    const std::uint32_t highest = highestOf(t);
    if (!t.keys && recno > highest && recno - highest <= MdxTagKeys::kMaxRecordGap) {
        if (!t.appended) {
            t.appended = std::make_unique<mdx::EntryRuns>(t.stored.def.keyLength,
                                                          m_memoryBudget / m_tags.size(), *m_spill);
        }
        t.appended->add(normalized(tag, key, m_keyBuffer), recno);
        t.nextAppend = recno + 1;
        m_dirty = true;
        return true;
    }
    MdxTagKeys& keys = keysOf(tag);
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
    m_dirty = true;
    t.keys.reset();
    t.appended.reset();
    t.nextAppend = 0;
    t.fromFile = false;
    t.checked = true;
    std::vector<std::uint32_t> refused;
    if (t.stored.def.unique) {
        t.keys = std::make_unique<MdxTagKeys>(t.stored.def.keyLength, true);
        for (std::uint32_t recno = 1; recno <= recordCount; ++recno) {
            if (!t.keys->insert(normalized(tag, keyOf(recno), m_keyBuffer), recno))
                refused.push_back(recno);
        }
        return refused;
    }
    t.appended = std::make_unique<mdx::EntryRuns>(t.stored.def.keyLength,
                                                  m_memoryBudget / m_tags.size(), *m_spill);
    for (std::uint32_t recno = 1; recno <= recordCount; ++recno)
        t.appended->add(normalized(tag, keyOf(recno), m_keyBuffer), recno);
    return refused;
}

void MdxIndex::truncate(std::uint32_t recordCount) {
    requireWritable();
    for (std::size_t i = 0; i < m_tags.size(); ++i) {
        checkFileEntries(i);
        Tag& t = tagAt(i);
        t.nextAppend = 0;
        if (!t.keys) {
            if (t.fromFile && t.fileHighest > recordCount) {
                t.limit = std::min(t.limit, recordCount);
                countFileEntries(t);
                m_dirty = true;
            }
            if (t.appended && t.appended->highest() > recordCount) {
                t.appended->truncate(recordCount);
                m_dirty = true;
            }
            continue;
        }
        MdxTagKeys& keys = keysOf(i);
        const std::size_t before = keys.size();
        keys.truncate(recordCount);
        m_dirty = m_dirty || keys.size() != before;
    }
}

std::uint32_t MdxIndex::highestRecord() const {
    std::uint32_t highest = 0;
    for (std::size_t i = 0; i < m_tags.size(); ++i) {
        checkFileEntries(i);
        highest = std::max(highest, highestOf(tagAt(i)));
    }
    return highest;
}

std::vector<std::pair<std::string, std::uint32_t>> MdxIndex::walk(std::size_t tag) const {
    checkFileEntries(tag);
    Tag& t = tagAt(tag);
    std::vector<std::pair<std::string, std::uint32_t>> entries;
    if (t.keys) {
        const MdxTagKeys& keys = keysOf(tag);
        entries.reserve(keys.size());
        for (std::uint32_t recno : keys.recordsInKeyOrder())
            entries.emplace_back(std::string(keys.keyOf(recno)), recno);
        return entries;
    }
    forEachGroup(t, [&](std::string_view key, std::span<const std::uint32_t> records) {
        for (const std::uint32_t recno : records) entries.emplace_back(std::string(key), recno);
    });
    return entries;
}

void MdxIndex::flush() {
    if (!m_open || !m_dirty) return;
    std::vector<TagOutput> outputs(m_tags.size());
    std::vector<std::uint32_t> highest(m_tags.size(), 0);
    for (std::size_t i = 0; i < m_tags.size(); ++i) {
        checkFileEntries(i);
        Tag& t = m_tags[i];
        if (t.keys) {
            const MdxTagKeys& keys = *t.keys;
            outputs[i].entries = keys.size();
            outputs[i].fill = [&keys, &top = highest[i]](mdx::TreeWriter& tree) {
                for (const std::uint32_t recno : keys.recordsInKeyOrder()) {
                    tree.add(keys.keyOf(recno), recno);
                    top = std::max(top, recno);
                }
            };
            continue;
        }
        outputs[i].entries =
            (t.fromFile ? t.fileEntries : 0) + (t.appended ? t.appended->size() : 0);
        outputs[i].fill = [this, &t, &top = highest[i]](mdx::TreeWriter& tree) {
            forEachGroup(t, [&](std::string_view key, std::span<const std::uint32_t> records) {
                tree.addGroup(key, records);
                if (!records.empty()) top = std::max(top, records.back());
            });
        };
    }
    const std::vector<std::uint32_t> roots =
        writeIndexFile(m_path, m_tableName, m_created, m_updated, m_language, m_tagDefs, outputs);
    // From here on the new file holds every entry: the tags read it, and the runs go.
    m_file = std::make_unique<mdx::IndexFileReader>(m_path);
    for (std::size_t i = 0; i < m_tags.size(); ++i) {
        Tag& t = m_tags[i];
        t.stored.rootPage = roots[i];
        t.stored.itemLength = mdx::itemLength(t.stored.def.keyLength);
        t.stored.keysPerBlock = mdx::keysPerBlock(t.stored.def.keyLength);
        if (t.keys) continue;
        t.fromFile = true;
        t.checked = true;
        t.limit = UINT32_MAX;
        t.fileEntries = outputs[i].entries;
        t.fileHighest = highest[i];
        t.appended.reset();
        t.nextAppend = 0;
    }
    m_spill->clear();
    m_dirty = false;
}

}  // namespace velmora
