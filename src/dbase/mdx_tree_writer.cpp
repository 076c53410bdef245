#include "dbase/mdx_tree_writer.h"

#include <algorithm>
#include <cstring>

#include "dbase/mdx_format.h"
#include "platform/error.h"
#include "platform/replacement_file.h"

namespace velmora::mdx {
namespace {

// Full nodes a level holds before it writes them: large writes, and the disk can start on
// each batch while the next one fills.
constexpr std::size_t kBatchNodes = 256;

std::uint64_t divUp(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

// Spreads `total` items over `parts` nodes as evenly as can be; the share of node `i`.
std::uint64_t share(std::uint64_t total, std::uint64_t parts, std::uint64_t i) {
    return total / parts + (i < total % parts ? 1 : 0);
}

void putLe32(char* at, std::uint32_t v) {
    at[0] = static_cast<char>(v & 0xFF);
    at[1] = static_cast<char>(v >> 8 & 0xFF);
    at[2] = static_cast<char>(v >> 16 & 0xFF);
    at[3] = static_cast<char>(v >> 24 & 0xFF);
}

}  // namespace

TreeWriter::TreeWriter(ReplacementFile& out, std::uint32_t firstPage, int keyLength,
                       std::uint64_t entries)
    : m_out(out), m_keyLength(static_cast<std::size_t>(keyLength)), m_item(itemLength(keyLength)) {
    const std::size_t perBlock = keysPerBlock(keyLength);
    Level leaves;
    leaves.items = entries;
    leaves.nodes = std::max<std::uint64_t>(1, divUp(entries, perBlock));
    m_levels.push_back(std::move(leaves));
    // Each parent takes at least two children, so no interior node is keyless.
    while (m_levels.back().nodes > 1) {
        Level parents;
        parents.items = m_levels.back().nodes;
        parents.nodes = divUp(parents.items, perBlock);
        m_levels.push_back(std::move(parents));
    }
    std::uint64_t page = firstPage;
    for (Level& level : m_levels) {
        level.firstPage = static_cast<std::uint32_t>(page);
        level.size = share(level.items, level.nodes, 0);
        level.batchCapacity =
            static_cast<std::size_t>(std::min<std::uint64_t>(level.nodes, kBatchNodes));
        // Every byte of a node is written before the node is: no need to clear the batch.
        level.batch = std::make_unique_for_overwrite<char[]>(level.batchCapacity * kBlockSize);
        page += level.nodes * (kBlockSize / kPageSize);
    }
    completeNodes(0);  // the one empty leaf of an empty tag
}

TreeWriter::~TreeWriter() = default;

std::uint32_t TreeWriter::pages() const {
    std::uint64_t nodes = 0;
    for (const Level& level : m_levels) nodes += level.nodes;
    return static_cast<std::uint32_t>(nodes * (kBlockSize / kPageSize));
}

void TreeWriter::add(std::string_view key, std::uint32_t recno) { fill(0, key, {&recno, 1}); }

void TreeWriter::addGroup(std::string_view key, std::span<const std::uint32_t> records) {
    fill(0, key, records);
}

std::uint32_t TreeWriter::finish() {
    if (m_levels.front().node < m_levels.front().nodes) countMismatch();
    for (Level& level : m_levels) writeBatch(level);
    return m_levels.back().firstPage;
}

// Puts entries of one key into the nodes being filled in `level`, one value each, closing
// each node as it fills.
void TreeWriter::fill(std::size_t level, std::string_view key,
                      std::span<const std::uint32_t> values) {
    Level& l = m_levels[level];
    while (!values.empty()) {
        if (l.node >= l.nodes) countMismatch();
        const auto n =
            static_cast<std::size_t>(std::min<std::uint64_t>(values.size(), l.size - l.filled));
        char* first =
            l.batch.get() + l.batchNodes * kBlockSize + kNodeHeaderLength + l.filled * m_item;
        // One whole item (its padding zero), copied to the other slots in doubling steps;
        // then each slot gets its value.
        std::memcpy(first + 4, key.data(), m_keyLength);
        std::memset(first + 4 + m_keyLength, 0, m_item - 4 - m_keyLength);
        for (std::size_t done = 1; done < n;) {
            const std::size_t more = std::min(done, n - done);
            std::memcpy(first + done * m_item, first, more * m_item);
            done += more;
        }
        for (std::size_t i = 0; i < n; ++i) putLe32(first + i * m_item, values[i]);
        l.filled += n;
        values = values.subspan(n);
        completeNodes(level);
    }
}

// Closes the node being filled in `level` when it has all its entries, hands its page and
// highest key to the level above, and goes on to the next node.
void TreeWriter::completeNodes(std::size_t level) {
    Level& l = m_levels[level];
    if (l.filled < l.size || l.node >= l.nodes) return;
    char* node = l.batch.get() + l.batchNodes * kBlockSize;
    putLe32(node, static_cast<std::uint32_t>(level == 0 ? l.filled : l.filled - 1));
    std::memset(node + 4, 0, kNodeHeaderLength - 4);
    char* end = node + kNodeHeaderLength + l.filled * m_item;
    std::memset(end, 0, static_cast<std::size_t>(node + kBlockSize - end));
    const auto page = static_cast<std::uint32_t>(l.firstPage + l.node * (kBlockSize / kPageSize));
    ++l.node;
    ++l.batchNodes;
    l.filled = 0;
    if (l.node < l.nodes) l.size = share(l.items, l.nodes, l.node);
    // The node stays in the batch until the batch is written, so its key is still there.
    if (level + 1 < m_levels.size()) fill(level + 1, {end - m_item + 4, m_keyLength}, {&page, 1});
    if (l.batchNodes == l.batchCapacity) writeBatch(l);
}

void TreeWriter::writeBatch(Level& level) {
    if (level.batchNodes == 0) return;
    const std::uint64_t at =
        (std::uint64_t{level.firstPage} + level.batchFirst * (kBlockSize / kPageSize)) * kPageSize;
    const std::size_t bytes = level.batchNodes * kBlockSize;
    m_out.writeAt(level.batch.get(), bytes, at);
    m_out.startWriteback(at, bytes);
    level.batchFirst += level.batchNodes;
    level.batchNodes = 0;
}

void TreeWriter::countMismatch() const {
    throw EngineError("Не удалось записать файл " + m_out.path() +
                      ": число записей индекса изменилось во время записи");
}

}  // namespace velmora::mdx
