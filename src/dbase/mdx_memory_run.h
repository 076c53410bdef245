#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dbase/mdx_entry_source.h"

namespace velmora::mdx {

/// Entries of one tag collected in memory in record order, until they are sorted into key
/// order once. Each distinct key is kept once and each entry is its key's number and its
/// record: an entry costs the same whether its key is new or was seen a million times, and
/// sorting a run of many entries with few keys is a count per key.
class MemoryRun {
public:
    /// Keys are exactly `keyLength` bytes.
    explicit MemoryRun(std::size_t keyLength);
    MemoryRun(const MemoryRun&) = delete;
    MemoryRun& operator=(const MemoryRun&) = delete;

    /// Makes room for `entries` entries at once, so that the run never copies itself to grow.
    void reserve(std::size_t entries);

    /// Adds an entry; records come in ascending order.
    void add(std::string_view key, std::uint32_t recno);
    std::size_t entries() const { return m_records.size(); }
    /// Memory the run takes, and will take while it is sorted.
    std::size_t bytes() const;
    /// The lowest and highest records held; 0 when empty.
    std::uint32_t lowest() const { return m_records.empty() ? 0 : m_records.front(); }
    std::uint32_t highest() const { return m_records.empty() ? 0 : m_records.back(); }
    /// Drops the entries of the records after `count`.
    void truncate(std::uint32_t count);
    /// Forgets every entry, keeping the memory for the next run.
    void clear();

    /// Sorts the entries and hands them out in key order; valid until the next change.
    EntrySource& sorted();

private:
    class Sorted : public EntrySource {
    public:
        explicit Sorted(const MemoryRun& run) : m_run(run) {}
        bool next() override;
        std::size_t m_rank = 0;
        std::size_t m_start = 0;

    private:
        const MemoryRun& m_run;
    };

    std::uint32_t idOf(std::string_view key);
    void grow();
    std::string_view keyAt(std::uint32_t id) const {
        return {m_keys.data() + id * m_keyLength, m_keyLength};
    }

    std::size_t m_keyLength;
    /// The distinct keys one after another, by number.
    std::string m_keys;
    /// Entries with each key.
    std::vector<std::uint32_t> m_counts;
    /// Open addressing over the key numbers: the upper half of the key's hash, and its
    /// number + 1 below it; 0 for a free slot.
    std::vector<std::uint64_t> m_slots;
    /// A hash shifted right by this many bits is the first slot it tries.
    int m_slotShift = 64;
    /// The key of the last entry added, UINT32_MAX before the first.
    std::uint32_t m_lastId = UINT32_MAX;
    /// Per entry, its key's number and its record.
    std::vector<std::uint32_t> m_ids;
    std::vector<std::uint32_t> m_records;
    /// After sorting: the key numbers in key order, and the records in key order.
    std::vector<std::uint32_t> m_order;
    std::vector<std::uint32_t> m_sortedRecords;
    Sorted m_sorted{*this};
};

}  // namespace velmora::mdx
