#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dbase/mdx_entry_source.h"
#include "dbase/mdx_format.h"

namespace velmora::mdx {

class IndexFileReader;

/// Walks the B-tree of one tag leaf by leaf and hands out its entries in the stored order,
/// holding only the path from the root to the current leaf. Every page is checked before it
/// is used: page numbers out of the file, node counts out of range, loops, keys out of order
/// or a zero record number throw EngineError naming the file.
class TreeCursor {
public:
    /// `file` and `tag` must outlive the cursor.
    TreeCursor(IndexFileReader& file, const StoredTag& tag);

    /// The next entry; false after the last. `key` stays valid until the next call.
    bool next(std::string_view& key, std::uint32_t& recno);

private:
    struct Interior {
        std::vector<std::uint32_t> children;
        std::size_t next = 0;
    };

    void descend(std::uint32_t page);
    std::size_t slot(std::uint32_t entry) const {
        return kNodeHeaderLength + entry * m_tag.itemLength;
    }

    IndexFileReader& m_file;
    const StoredTag& m_tag;
    std::size_t m_keyLength;
    std::size_t m_blocksLeft;
    bool m_started = false;
    std::vector<Interior> m_path;
    std::array<char, kBlockSize> m_leaf{};
    std::uint32_t m_leafCount = 0;
    std::uint32_t m_leafNext = 0;
    std::string m_previous;
};

/// The entries of a tag's tree as a source for mergeEntries, one group per entry, without
/// the records after `limit`.
class TreeEntries : public EntrySource {
public:
    TreeEntries(IndexFileReader& file, const StoredTag& tag, std::uint32_t limit)
        : m_cursor(file, tag), m_limit(limit) {}

    bool next() override {
        while (m_cursor.next(m_key, m_record)) {
            if (m_record > m_limit) continue;
            m_records = {&m_record, 1};
            return true;
        }
        return false;
    }

private:
    TreeCursor m_cursor;
    std::uint32_t m_limit;
    std::uint32_t m_record = 0;
};

}  // namespace velmora::mdx
