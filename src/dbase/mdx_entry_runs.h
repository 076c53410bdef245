#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dbase/mdx_entry_source.h"
#include "dbase/mdx_memory_run.h"
#include "platform/file.h"

namespace velmora::mdx {

/// The nameless scratch file beside an index into which its tags spill sorted runs. Created
/// at the first spill; nothing of it outlives the process.
class SpillFile {
public:
    /// The file will be made in `folder`.
    explicit SpillFile(std::string folder);

    /// Appends `size` bytes and returns where they begin. Throws EngineError.
    std::uint64_t append(const char* data, std::size_t size);
    /// Reads `size` bytes at `offset`. Throws EngineError.
    void read(char* data, std::size_t size, std::uint64_t offset) const;
    /// Forgets everything written: the runs in it were merged.
    void clear();

private:
    [[noreturn]] void failed(const File& file) const;

    std::string m_folder;
    File m_file;
    std::uint64_t m_size = 0;
};

/// The entries added to one tag that is not unique since its index file was last written:
/// records after every record the file holds, in ascending order. They collect in memory up
/// to a budget, and a full run is sorted and spilled to the scratch file, so that any number
/// of entries takes a bounded amount of memory. A run on the disk is a list of groups: the key,
/// the number of records, the records.
class EntryRuns {
public:
    /// Keys of `keyLength` bytes, at most about `memoryBudget` bytes held in memory, spilled
    /// to `spill`, which must outlive this.
    EntryRuns(int keyLength, std::size_t memoryBudget, SpillFile& spill);
    ~EntryRuns();

    /// Adds an entry of a record after every record held.
    void add(std::string_view key, std::uint32_t recno);
    /// Entries held.
    std::uint64_t size() const;
    /// The highest record held, 0 when none.
    std::uint32_t highest() const;
    /// Drops the entries of the records after `count`.
    void truncate(std::uint32_t count);
    /// Drops every entry.
    void clear();
    /// The entries in key order, as sources for mergeEntries: the spilled runs, oldest first,
    /// then the entries still in memory. Valid until the next change.
    std::vector<EntrySource*> sources();

private:
    struct Spilled {
        std::uint64_t offset = 0;
        std::uint64_t bytes = 0;
        std::uint64_t entries = 0;
        std::uint32_t lowest = 0;
        std::uint32_t highest = 0;
        /// Records above this were cut off after the run was spilled.
        std::uint32_t limit = UINT32_MAX;
    };
    class Reader;

    void spill();

    std::size_t m_keyLength;
    std::size_t m_budget;
    SpillFile& m_spill;
    MemoryRun m_memory;
    std::vector<Spilled> m_spilled;
    std::vector<std::unique_ptr<Reader>> m_readers;
};

}  // namespace velmora::mdx
