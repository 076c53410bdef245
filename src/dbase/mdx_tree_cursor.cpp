/*
 * Walks one tag's B-tree depth first. descend reads nodes from a page down to its first leaf,
 * pushing each interior node's child list with the index of the next child still to visit. next
 * hands out the copied leaf's entries one by one, then climbs the path to the next unvisited
 * child. Each node read is checked for position, count, depth and repeats, and each entry for a
 * zero record or a key out of order.
 */
#include "dbase/mdx_tree_cursor.h"

#include <cstring>

#include "dbase/byte_order.h"
#include "dbase/mdx_file_reader.h"

namespace velmora::mdx {

using dbf::le32;

TreeCursor::TreeCursor(IndexFileReader& file, const StoredTag& tag)
    : m_file(file),
      m_tag(tag),
      m_keyLength(static_cast<std::size_t>(tag.def.keyLength)),
      m_blocksLeft(file.size() / kBlockSize + 1) {}

bool TreeCursor::next(std::string_view& key, std::uint32_t& recno) {
    if (!m_started) {
        m_started = true;
        descend(m_tag.rootPage);
    }
    // A while loop, since a leaf reached may hold no entries at all.
    while (m_leafNext == m_leafCount) {
        while (!m_path.empty() && m_path.back().next == m_path.back().children.size())
            m_path.pop_back();
        if (m_path.empty()) return false;
        Interior& parent = m_path.back();
        descend(parent.children[parent.next++]);
    }
    const std::string_view leaf(m_leaf.data(), m_leaf.size());
    // Each slot is a 4-byte record number followed by the key.
    const std::size_t at = slot(m_leafNext++);
    recno = le32(leaf, at);
    key = leaf.substr(at + 4, m_keyLength);
    const std::string& path = m_file.path();
    if (recno == 0) throwDamaged(path, "нулевой номер записи в теге " + m_tag.def.name);
    // The check runs across leaf boundaries too, and equal keys pass.
    if (!m_previous.empty() && std::memcmp(m_previous.data(), key.data(), m_keyLength) > 0)
        throwDamaged(path, "ключи тега " + m_tag.def.name + " не упорядочены");
    m_previous.assign(key);
    return true;
}

// Goes down from `page` to the first leaf below it, keeping the interior nodes on the way.
void TreeCursor::descend(std::uint32_t page) {
    const std::string& path = m_file.path();
    for (;;) {
        // Both the depth limit and the read budget stop cyclic page links.
        if (m_path.size() > static_cast<std::size_t>(kMaxDepth) || m_blocksLeft-- == 0) {
            throwDamaged(path, "узлы тега " + m_tag.def.name + " ссылаются друг на друга по кругу");
        }
        // The offset is computed in 64 bits, so a large page number cannot wrap past the
        // end-of-file check.
        const std::uint64_t at = std::uint64_t{page} * kPageSize;
        if (at < kFileHeaderLength || at + kBlockSize > m_file.size())
            throwDamaged(path, "узел тега " + m_tag.def.name + " за пределами файла");
        const std::string_view node = m_file.read(at, kBlockSize);
        const std::uint32_t count = le32(node, 0);
        if (count > m_tag.keysPerBlock)
            throwDamaged(path, "в узле тега " + m_tag.def.name + " слишком много ключей");
        // A leaf is full, or has a zero where an interior node keeps its last child.
        const bool interior = count < m_tag.keysPerBlock && le32(node, slot(count)) != 0;
        if (!interior) {
            std::memcpy(m_leaf.data(), node.data(), kBlockSize);
            m_leafCount = count;
            m_leafNext = 0;
            return;
        }
        Interior next;
        next.children.reserve(count + 1);
        // An interior node with count keys has count + 1 children. next starts at 1 because child
        // 0 is descended into right away.
        for (std::uint32_t e = 0; e <= count; ++e) next.children.push_back(le32(node, slot(e)));
        next.next = 1;
        page = next.children.front();
        m_path.push_back(std::move(next));
    }
}

}  // namespace velmora::mdx
