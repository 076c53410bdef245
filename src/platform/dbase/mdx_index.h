// The production index (.mdx) of a dBASE table: named character tags kept in key order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

/// One tag of a production index: a character field of the table, its width and uniqueness.
struct TagSpec {
    /// Tag name, at most 10 characters; kept in upper case as dBASE does.
    std::string name;
    /// The character field whose blank-padded bytes are the key.
    std::string field;
    /// The field's width: every key is exactly this many bytes.
    int keyLength = 0;
    /// A unique tag keeps one entry per key and refuses a second row with that key.
    bool unique = false;
};

/// The production index file beside a table. While open for writing, the tags live in memory
/// and the file is rewritten from them at flush() and close(), so that a million appends cost
/// no page writes; after each flush the file on disk is a complete, valid index.
class MdxIndex {
public:
    MdxIndex() = default;
    ~MdxIndex();
    MdxIndex(const MdxIndex&) = delete;
    MdxIndex& operator=(const MdxIndex&) = delete;

    /// Writes an index with empty tags at `mdxPath`, replacing any file there. `tableName` is
    /// the table's file name without folder or extension; `language` the table's byte 29.
    static void create(const std::string& mdxPath, const std::string& tableName,
                       const std::vector<TagSpec>& tags, std::uint8_t language);

    /// Reads the index at `mdxPath` into memory. Throws EngineError naming the file when it is
    /// missing or damaged.
    void open(const std::string& mdxPath, bool writable);
    /// Writes pending changes (as flush()) and forgets the index.
    void close();
    bool isOpen() const;

    /// The tags in file order.
    const std::vector<TagSpec>& tags() const;
    /// The position of the tag called `name` (any letter case), or -1.
    int tagIndex(std::string_view name) const;

    /// Whether `key` (padded or trimmed to the key length) is in tag `tag`.
    bool contains(std::size_t tag, std::string_view key) const;
    /// Adds an entry. Returns false, changing nothing, when the tag is unique and holds the key.
    bool insert(std::size_t tag, std::string_view key, std::uint32_t recno);
    /// Moves record `recno` from `oldKey` to `newKey` (an edit of the keyed field).
    void replace(std::size_t tag, std::string_view oldKey, std::string_view newKey,
                 std::uint32_t recno);
    /// Replaces the entries of `tag` with `entries` (key, record number) at once; a unique tag
    /// keeps the first record of each key. Meant for loading a whole table.
    void build(std::size_t tag, std::vector<std::pair<std::string, std::uint32_t>> entries);
    /// The entries of `tag` in key order, equal keys by record number.
    std::vector<std::pair<std::string, std::uint32_t>> walk(std::size_t tag) const;

    /// A safe point: when anything changed, rewrites the file from the tags in memory.
    void flush();
};

}  // namespace velmora
