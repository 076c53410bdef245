#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora {

/// The entries of one index tag held in memory: for each record, the id of its key among the
/// tag's distinct keys. Call tables have few distinct keys (extension numbers) and many
/// records, so an append is one hash lookup, and key order is a counting sort over the
/// records, which keeps equal keys in record order by construction.
class MdxTagKeys {
public:
    /// Records are numbered one after another; a number this far past the others would only
    /// claim memory for records that are not there.
    static constexpr std::uint32_t kMaxRecordGap = 1u << 24;

    /// Keys passed in are exactly `keyLength` bytes.
    MdxTagKeys(int keyLength, bool unique);

    int keyLength() const { return m_keyLength; }
    bool unique() const { return m_unique; }
    /// Entries held.
    std::size_t size() const { return m_entries; }
    /// The highest record number with an entry, 0 when none.
    std::uint32_t highestRecord() const;

    bool contains(std::string_view key) const;
    /// Adds the entry of record `recno`, which must not have one yet, nor lie millions of
    /// records past the highest one (a damaged number): EngineError otherwise. Returns false,
    /// changing nothing, when the tag is unique and another record has the key.
    bool insert(std::string_view key, std::uint32_t recno);
    /// Gives record `recno` the key `newKey`; its present key must be `oldKey` (EngineError
    /// otherwise). Returns false, changing nothing, when the tag is unique and another record
    /// has `newKey`.
    bool replace(std::string_view oldKey, std::string_view newKey, std::uint32_t recno);
    /// Drops the entries of the records after `count`.
    void truncate(std::uint32_t count);
    void clear();

    /// Record numbers with an entry, in key order; equal keys by record number.
    std::vector<std::uint32_t> recordsInKeyOrder() const;
    /// The key of record `recno`, which must have an entry.
    std::string_view keyOf(std::uint32_t recno) const { return *m_keys[m_idOfRecord[recno - 1]]; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    static constexpr std::uint32_t kNone = UINT32_MAX;

    std::uint32_t idOf(std::string_view key);
    std::uint32_t findId(std::string_view key) const;
    std::uint32_t currentId(std::uint32_t recno) const;

    int m_keyLength;
    bool m_unique;
    std::size_t m_entries = 0;
    std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> m_ids;
    /// Distinct keys by id; the strings live in m_ids, whose nodes never move.
    std::vector<const std::string*> m_keys;
    /// Records holding each key.
    std::vector<std::uint32_t> m_counts;
    /// Key id of each record (index recno - 1), kNone for a record without an entry.
    std::vector<std::uint32_t> m_idOfRecord;
};

}  // namespace velmora
