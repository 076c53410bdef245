// The production index (.mdx) of a dBASE table: named character tags kept in key order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dbase/index_def.h"
#include "platform/date_time.h"

namespace velmora {

class MdxTagKeys;
namespace mdx {
class IndexFileReader;
class SpillFile;
}  // namespace mdx

/// The production index file beside a table. Keys are the raw, blank-padded bytes of a
/// character field, ordered as unsigned bytes, equal keys by record number; every record of
/// the table has one entry in each tag (deleted records too, as dBASE keeps them).
///
/// flush() and close() rewrite the whole file, built bottom-up under a temporary name that
/// then replaces the old file, so the file on disk is always a complete, valid index: the one
/// of the last flush. Between flushes a tag that is not unique, and only gains entries of new
/// records, leaves its entries in the file and collects the new ones in sorted runs (in memory
/// up to a budget, then spilled to a nameless scratch file beside the index); the rewrite
/// merges the file's entries with the runs and writes each node as it fills. So appends cost
/// no disk work and an index of any size takes bounded memory. A unique tag, and a tag whose
/// keys are edited, is held in memory whole, as the small tables that have them need.
class MdxIndex {
public:
    /// Memory the new entries of the tags may take before they are spilled.
    static constexpr std::size_t kDefaultMemoryBudget = 16u << 20;

    explicit MdxIndex(std::size_t memoryBudget = kDefaultMemoryBudget);
    /// Closes the index; a failure to write it then is lost, so call close() first.
    ~MdxIndex();
    MdxIndex(const MdxIndex&) = delete;
    MdxIndex& operator=(const MdxIndex&) = delete;

    /// Writes an index with empty tags at `mdxPath`, replacing any file there, created and
    /// updated `today`. `tableName` is the table's file name without folder or extension;
    /// `language` the table's byte 29. Throws EngineError naming the file when a tag cannot
    /// be kept or the file not written.
    static void create(const std::string& mdxPath, const std::string& tableName,
                       const std::vector<TagDef>& tags, std::uint8_t language, const Date& today);

    /// Opens the index at `mdxPath` of a table of `recordCount` records; the entries are read
    /// when first needed. Throws EngineError naming the file when it is missing, damaged,
    /// holds tags other than ascending character keys, or (when the entries are read) has an
    /// entry for a record past `recordCount`: then it is not the index of this table as it is.
    /// Leaving the count out skips that last check.
    void open(const std::string& mdxPath, bool writable, std::uint32_t recordCount = UINT32_MAX);
    /// Writes pending changes (as flush()) and forgets the index. A failed write still
    /// closes it, then throws.
    void close();
    /// Forgets the index without writing anything.
    void discard() { reset(); }
    bool isOpen() const { return m_open; }
    bool isWritable() const { return m_writable; }
    const std::string& path() const { return m_path; }
    /// Byte 31 of the file: the language byte of the table it was made for.
    std::uint8_t language() const { return m_language; }
    /// The last update date that the next write puts in the header; the file's own until set.
    void setLastUpdate(const Date& date) { m_updated = date; }

    /// The tags in file order.
    const std::vector<TagDef>& tags() const { return m_tagDefs; }
    /// The position of the tag called `name` (any letter case), or -1.
    int tagIndex(std::string_view name) const;

    /// Keys given to the functions below are cut or blank-padded to the tag's key length.

    /// Whether any record has `key` in tag `tag`.
    bool contains(std::size_t tag, std::string_view key) const;
    /// Adds the entry of record `recno` (which has none yet). Returns false, changing
    /// nothing, when the tag is unique and another record has the key.
    bool insert(std::size_t tag, std::string_view key, std::uint32_t recno);
    /// Moves record `recno` from `oldKey` (its present key) to `newKey` after an edit.
    /// Returns false, changing nothing, when the tag is unique and another record has
    /// `newKey`.
    bool replace(std::size_t tag, std::string_view oldKey, std::string_view newKey,
                 std::uint32_t recno);
    /// Refills tag `tag` from records 1 to `recordCount`, taking each key from `keyOf`, without
    /// reading the stored entries (so it mends a damaged or outdated tag). A unique tag keeps
    /// the first record of each key; returns the records it left out.
    std::vector<std::uint32_t> build(std::size_t tag, std::uint32_t recordCount,
                                     const std::function<std::string_view(std::uint32_t)>& keyOf);
    /// Drops the entries of the records after `recordCount` (rows a failed write lost).
    void truncate(std::uint32_t recordCount);

    /// The highest record number with an entry in any tag: a table with more records than
    /// this has outgrown its index (it was not flushed before a crash); build() mends it.
    std::uint32_t highestRecord() const;
    /// The entries of `tag` in key order, equal keys by record number.
    std::vector<std::pair<std::string, std::uint32_t>> walk(std::size_t tag) const;

    /// A safe point: when anything changed since the last write, rewrites the file. Costs
    /// time in proportion to the entries, so call it at the end of a command and on close,
    /// not for every block of appends.
    void flush();

private:
    struct Tag;
    Tag& tagAt(std::size_t tag) const;
    void requireWritable() const;
    MdxTagKeys& keysOf(std::size_t tag) const;
    MdxTagKeys& changeableKeysOf(std::size_t tag);
    void checkFileEntries(std::size_t tag) const;
    [[noreturn]] void recordPastTable(const Tag& t, std::uint32_t recno) const;
    void countFileEntries(Tag& t) const;
    std::uint32_t highestOf(const Tag& t) const;
    void forEachGroup(
        Tag& t,
        const std::function<void(std::string_view, std::span<const std::uint32_t>)>& onGroup) const;
    std::string_view normalized(std::size_t tag, std::string_view key, std::string& buffer) const;
    void reset();

    std::string m_path;
    bool m_open = false;
    bool m_writable = false;
    bool m_dirty = false;
    std::string m_tableName;
    Date m_created;
    Date m_updated;
    std::uint8_t m_language = 0;
    std::uint32_t m_recordCount = 0;
    std::vector<TagDef> m_tagDefs;
    std::size_t m_memoryBudget;
    /// The file of the last flush (or as opened), which the tags' entries are read from.
    mutable std::unique_ptr<mdx::IndexFileReader> m_file;
    std::unique_ptr<mdx::SpillFile> m_spill;
    mutable std::vector<Tag> m_tags;
    mutable std::string m_keyBuffer;
    mutable std::string m_otherKeyBuffer;
};

}  // namespace velmora
