#pragma once

#include <cstddef>
#include <cstdint>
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

    /// Pages the tree takes.
    std::uint32_t pages() const;
    /// Adds the next entry in key order (equal keys by record number).
    void add(std::string_view key, std::uint32_t recno);
    /// Writes the nodes still held, after the last entry; returns the root's page.
    std::uint32_t finish();

private:
    struct Level {
        std::uint64_t items = 0;  ///< entries (leaves) or children (interior) in the level
        std::uint64_t nodes = 0;
        std::uint32_t firstPage = 0;
        std::uint64_t node = 0;    ///< the node being filled
        std::uint64_t filled = 0;  ///< its entries so far
        std::uint64_t size = 0;    ///< the entries it takes
        std::vector<char> batch;   ///< full nodes not yet written, from node batchFirst on
        std::uint64_t batchFirst = 0;
    };

    void put(std::size_t level, std::uint32_t value, std::string_view key);
    void completeNodes(std::size_t level);
    void writeBatch(Level& level);

    ReplacementFile& m_out;
    std::size_t m_keyLength;
    std::size_t m_item;
    std::size_t m_perBlock;
    std::vector<Level> m_levels;
    std::string m_lastKey;
};

}  // namespace velmora::mdx
