#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {
class ReplacementFile;
}

namespace velmora::mdx {

/// Writes the B-tree of one tag into an index file being made, bottom-up from its entries in
/// key order, each node written as soon as it is full. The number of entries is known in
/// advance, so the shape is too: leaves first, then each level of interior nodes up to the
/// root, the entries spread as evenly over the nodes of a level as can be. Memory holds one
/// node being filled and a batch of full ones per level, whatever the number of entries.
///
/// A leaf entry is a record number and its key. An interior node counts its keys, one per
/// child but the last (the child's page and the child's highest key), then holds the last
/// child's page and key in the next slot; readers tell a leaf by a zero there.
class TreeWriter {
public:
    /// A tree of `entries` keys of `keyLength` bytes whose first node goes at `firstPage` of
    /// `out`, which must outlive the writer.
    TreeWriter(ReplacementFile& out, std::uint32_t firstPage, int keyLength, std::uint64_t entries);
    ~TreeWriter();
    TreeWriter(const TreeWriter&) = delete;
    TreeWriter& operator=(const TreeWriter&) = delete;

    /// Pages the tree takes.
    std::uint32_t pages() const;
    /// Adds the next entry in key order (equal keys by record number).
    void add(std::string_view key, std::uint32_t recno);
    /// Adds the next entries in key order: `key` for each of `records`, ascending.
    void addGroup(std::string_view key, std::span<const std::uint32_t> records);
    /// Writes the nodes still held, after the last entry; returns the root's page. Throws
    /// EngineError when fewer entries came than the tree was made for.
    std::uint32_t finish();

private:
    struct Level {
        std::uint64_t items = 0;  ///< entries (leaves) or children (interior) in the level
        std::uint64_t nodes = 0;
        std::uint32_t firstPage = 0;
        std::uint64_t node = 0;    ///< the node being filled
        std::uint64_t filled = 0;  ///< its entries so far
        std::uint64_t size = 0;    ///< the entries it takes
        /// Full nodes not yet written, from node batchFirst on, then the node being filled.
        std::unique_ptr<char[]> batch;
        std::size_t batchCapacity = 0;  ///< in nodes
        std::size_t batchNodes = 0;     ///< full ones
        std::uint64_t batchFirst = 0;
    };

    void fill(std::size_t level, std::string_view key, std::span<const std::uint32_t> values);
    void completeNodes(std::size_t level);
    void writeBatch(Level& level);
    [[noreturn]] void countMismatch() const;

    ReplacementFile& m_out;
    std::size_t m_keyLength;
    std::size_t m_item;
    std::vector<Level> m_levels;
};

}  // namespace velmora::mdx
