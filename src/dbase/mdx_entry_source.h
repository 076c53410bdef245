#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace velmora::mdx {

/// Index entries in key order, handed out in groups: a key and records that have it, in
/// record order. One key may come in several groups one after another.
class EntrySource {
public:
    virtual ~EntrySource() = default;
    /// Moves to the next group; false after the last.
    virtual bool next() = 0;
    /// The key of the current group; valid until the next call of next().
    std::string_view key() const { return m_key; }
    /// The records of the current group, ascending; valid until the next call of next().
    std::span<const std::uint32_t> records() const { return m_records; }

protected:
    std::string_view m_key;
    std::span<const std::uint32_t> m_records;
};

/// Receives the merged groups: a key and records that have it.
using GroupFn = std::function<void(std::string_view key, std::span<const std::uint32_t> records)>;

/// Merges `sources` of keys of `keyLength` bytes into one stream in key order. Equal keys
/// come from the sources in the order given, so sources that hold ever later records give
/// equal keys in record order.
void mergeEntries(const std::vector<EntrySource*>& sources, std::size_t keyLength,
                  const GroupFn& onGroup);

}  // namespace velmora::mdx
