/*
 * Keeps, for each record of a tag, the id of its key, with ids handed out densely to distinct keys
 * in the order they first appear. m_ids maps a key to its id, m_keys points back at the map's own
 * key strings, m_counts holds how many records use each id, and m_idOfRecord holds each record's
 * id at index recno - 1. insert, replace and truncate keep these and m_entries in step.
 * recordsInKeyOrder sorts only the distinct keys, then places the records by counting. An id is
 * never dropped once made, so a key whose count reaches zero still holds its id.
 */
#include "dbase/mdx_tag_keys.h"

#include <algorithm>
#include <cstring>

#include "platform/error.h"

namespace velmora {

MdxTagKeys::MdxTagKeys(int keyLength, bool unique) : m_keyLength(keyLength), m_unique(unique) {}

std::uint32_t MdxTagKeys::highestRecord() const {
    // Steps back over any trailing kNone slots, so the result is the last record that has an
    // entry.
    std::size_t n = m_idOfRecord.size();
    while (n > 0 && m_idOfRecord[n - 1] == kNone) --n;
    return static_cast<std::uint32_t>(n);
}

std::uint32_t MdxTagKeys::findId(std::string_view key) const {
    const auto it = m_ids.find(key);
    return it == m_ids.end() ? kNone : it->second;
}

std::uint32_t MdxTagKeys::idOf(std::string_view key) {
    // The map stores its own copy of the key, and m_keys points at that copy. A new id is the next
    // free index: three keys already seen means the new key gets id 3.
    const auto [it, added] = m_ids.try_emplace(std::string(key), 0);
    if (added) {
        it->second = static_cast<std::uint32_t>(m_keys.size());
        m_keys.push_back(&it->first);
        m_counts.push_back(0);
    }
    return it->second;
}

std::uint32_t MdxTagKeys::currentId(std::uint32_t recno) const {
    // Record 0, or a number past the vector's end, reads as having no entry, so callers need no
    // separate range check.
    return recno >= 1 && recno <= m_idOfRecord.size() ? m_idOfRecord[recno - 1] : kNone;
}

bool MdxTagKeys::contains(std::string_view key) const {
    const std::uint32_t id = findId(key);
    // Ids outlive their records, so a key counts as present only while at least one record still
    // holds it.
    return id != kNone && m_counts[id] > 0;
}

bool MdxTagKeys::insert(std::string_view key, std::uint32_t recno) {
    // With 10 records held, any recno up to 10 + 2^24 passes this check. The resize below fills
    // the gap with kNone.
    if (recno == 0 || recno > m_idOfRecord.size() + kMaxRecordGap) {
        throw EngineError("Неверный номер записи " + std::to_string(recno) + " в индексе");
    }
    if (currentId(recno) != kNone) {
        throw EngineError("Запись " + std::to_string(recno) + " уже есть в индексе");
    }
    // The common case, an append of the next record, looks the key up only once.
    const auto found = m_ids.find(key);
    // A count of zero means every record with this key was replaced or truncated away, so a unique
    // tag may take the key again.
    if (m_unique && found != m_ids.end() && m_counts[found->second] > 0) return false;
    const std::uint32_t id = found != m_ids.end() ? found->second : idOf(key);
    if (recno > m_idOfRecord.size()) m_idOfRecord.resize(recno, kNone);
    m_idOfRecord[recno - 1] = id;
    ++m_counts[id];
    ++m_entries;
    return true;
}

bool MdxTagKeys::replace(std::string_view oldKey, std::string_view newKey, std::uint32_t recno) {
    const std::uint32_t old = currentId(recno);
    if (old == kNone || *m_keys[old] != oldKey) {
        throw EngineError("Запись " + std::to_string(recno) +
                          " не найдена в индексе под прежним ключом");
    }
    // An unchanged key returns true before the uniqueness check, which would otherwise find this
    // very record holding newKey.
    if (oldKey == newKey) return true;
    const std::uint32_t present = findId(newKey);
    if (m_unique && present != kNone && m_counts[present] > 0) return false;
    const std::uint32_t id = present != kNone ? present : idOf(newKey);
    --m_counts[old];
    ++m_counts[id];
    m_idOfRecord[recno - 1] = id;
    return true;
}

void MdxTagKeys::truncate(std::uint32_t count) {
    // Only the counts drop. The ids and their strings stay, so ids already handed out remain
    // valid.
    while (m_idOfRecord.size() > count) {
        const std::uint32_t id = m_idOfRecord.back();
        if (id != kNone) {
            --m_counts[id];
            --m_entries;
        }
        m_idOfRecord.pop_back();
    }
}

void MdxTagKeys::clear() {
    m_entries = 0;
    m_ids.clear();
    m_keys.clear();
    m_counts.clear();
    m_idOfRecord.clear();
}

std::vector<std::uint32_t> MdxTagKeys::recordsInKeyOrder() const {
    std::vector<std::uint32_t> byKey(m_keys.size());
    for (std::uint32_t id = 0; id < byKey.size(); ++id) byKey[id] = id;
    const std::size_t length = static_cast<std::size_t>(m_keyLength);
    // Every key is exactly m_keyLength bytes, so a memcmp of that length gives byte order.
    std::sort(byKey.begin(), byKey.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::memcmp(m_keys[a]->data(), m_keys[b]->data(), length) < 0;
    });
    // start[id]: where the first record with that key goes; a stable counting sort.
    std::vector<std::uint32_t> start(m_keys.size());
    std::uint32_t next = 0;
    // For example, id 0 "B" with 2 records and id 1 "A" with 3 give byKey [1, 0], start[1] = 0 and
    // start[0] = 3. Ids with zero records take no room.
    for (std::uint32_t id : byKey) {
        start[id] = next;
        next += m_counts[id];
    }
    std::vector<std::uint32_t> records(m_entries);
    // Walking records in ascending order is what keeps equal keys in record order.
    for (std::uint32_t i = 0; i < m_idOfRecord.size(); ++i) {
        const std::uint32_t id = m_idOfRecord[i];
        if (id != kNone) records[start[id]++] = i + 1;
    }
    return records;
}

}  // namespace velmora
