#include "dbase/mdx_tree_writer.h"

#include <algorithm>
#include <cstring>

#include "dbase/byte_order.h"
#include "dbase/mdx_format.h"
#include "platform/replacement_file.h"

namespace velmora::mdx {
namespace {

constexpr std::size_t kBatchNodes = 64;

std::uint64_t divUp(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

// Spreads `total` items over `parts` nodes as evenly as can be; the share of node `i`.
std::uint64_t share(std::uint64_t total, std::uint64_t parts, std::uint64_t i) {
    return total / parts + (i < total % parts ? 1 : 0);
}

}  // namespace

TreeWriter::TreeWriter(ReplacementFile& out, std::uint32_t firstPage, int keyLength,
                       std::uint64_t entries)
    : m_out(out),
      m_keyLength(static_cast<std::size_t>(keyLength)),
      m_item(itemLength(keyLength)),
      m_perBlock(keysPerBlock(keyLength)) {
    Level leaves;
    leaves.items = entries;
    leaves.nodes = std::max<std::uint64_t>(1, divUp(entries, m_perBlock));
    m_levels.push_back(leaves);
    // Each parent takes at least two children, so no interior node is keyless.
    while (m_levels.back().nodes > 1) {
        Level parents;
        parents.items = m_levels.back().nodes;
        parents.nodes = divUp(parents.items, m_perBlock);
        m_levels.push_back(parents);
    }
    std::uint64_t page = firstPage;
    for (Level& level : m_levels) {
        level.firstPage = static_cast<std::uint32_t>(page);
        level.size = share(level.items, level.nodes, 0);
        level.batch.reserve(std::min<std::uint64_t>(level.nodes, kBatchNodes) * kBlockSize);
        page += level.nodes * (kBlockSize / kPageSize);
    }
    m_lastKey.assign(m_keyLength, '\0');
    completeNodes(0);  // the one empty leaf of an empty tag
}

std::uint32_t TreeWriter::pages() const {
    std::uint64_t nodes = 0;
    for (const Level& level : m_levels) nodes += level.nodes;
    return static_cast<std::uint32_t>(nodes * (kBlockSize / kPageSize));
}

void TreeWriter::add(std::string_view key, std::uint32_t recno) {
    put(0, recno, key);
    completeNodes(0);
}

std::uint32_t TreeWriter::finish() {
    for (Level& level : m_levels) writeBatch(level);
    return m_levels.back().firstPage;
}

// Puts an entry into the node being filled in `level`, which starts in the level's batch.
void TreeWriter::put(std::size_t level, std::uint32_t value, std::string_view key) {
    Level& l = m_levels[level];
    if (l.filled == 0) l.batch.resize(l.batch.size() + kBlockSize, '\0');
    char* node = l.batch.data() + l.batch.size() - kBlockSize;
    char* entry = node + kNodeHeaderLength + l.filled * m_item;
    const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF),
                           static_cast<char>(value >> 16 & 0xFF),
                           static_cast<char>(value >> 24 & 0xFF)};
    std::memcpy(entry, bytes, 4);
    std::memcpy(entry + 4, key.data(), m_keyLength);
    ++l.filled;
}

// Closes the node being filled in `level` when it has all its entries, hands its page and
// highest key to the level above, and goes on to the next node.
void TreeWriter::completeNodes(std::size_t level) {
    Level& l = m_levels[level];
    if (l.filled < l.size || l.node >= l.nodes) return;
    if (l.filled == 0) l.batch.resize(l.batch.size() + kBlockSize, '\0');
    char* node = l.batch.data() + l.batch.size() - kBlockSize;
    const auto count = static_cast<std::uint32_t>(level == 0 ? l.filled : l.filled - 1);
    const char bytes[4] = {static_cast<char>(count & 0xFF), static_cast<char>(count >> 8 & 0xFF),
                           static_cast<char>(count >> 16 & 0xFF),
                           static_cast<char>(count >> 24 & 0xFF)};
    std::memcpy(node, bytes, 4);
    const auto page = static_cast<std::uint32_t>(l.firstPage + l.node * (kBlockSize / kPageSize));
    if (level + 1 < m_levels.size()) {
        m_lastKey.assign(node + kNodeHeaderLength + (l.filled - 1) * m_item + 4, m_keyLength);
    }
    ++l.node;
    l.filled = 0;
    if (l.node < l.nodes) l.size = share(l.items, l.nodes, l.node);
    if (l.batch.size() >= kBatchNodes * kBlockSize) writeBatch(l);
    if (level + 1 < m_levels.size()) {
        put(level + 1, page, m_lastKey);
        completeNodes(level + 1);
    }
}

void TreeWriter::writeBatch(Level& level) {
    if (level.batch.empty()) return;
    const std::uint64_t at =
        (std::uint64_t{level.firstPage} + level.batchFirst * (kBlockSize / kPageSize)) * kPageSize;
    m_out.writeAt(level.batch.data(), level.batch.size(), at);
    level.batchFirst += level.batch.size() / kBlockSize;
    level.batch.clear();
}

}  // namespace velmora::mdx
