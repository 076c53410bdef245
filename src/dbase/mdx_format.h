#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dbase/index_def.h"
#include "platform/date_time.h"

// The bytes of a dBASE IV production index: a 2048-byte file header with the tag table, then
// per tag a header block and the 1024-byte nodes of its B-tree. Page numbers count 512-byte
// units, so a block is two pages.
namespace velmora::mdx {

inline constexpr std::size_t kPageSize = 512;
inline constexpr std::size_t kBlockSize = 1024;
/// The file header with the tag table: the first tag's header follows it.
inline constexpr std::size_t kFileHeaderLength = 2048;
/// The count and a reserved word before a node's entries.
inline constexpr std::size_t kNodeHeaderLength = 8;
/// Deeper than any tree of 2^32 records could be: a deeper walk is going round a loop.
inline constexpr int kMaxDepth = 32;
inline constexpr std::size_t kMaxTags = 47;
/// dBASE IV's limit for a character key (TDbf's key buffers hold no more either).
inline constexpr int kMaxKeyLength = 100;

/// Bytes of one node entry: the record or child page number, then the key, in 4-byte steps.
std::size_t itemLength(int keyLength);
/// Entries a leaf holds; an interior node holds one fewer keys plus its last child.
std::size_t keysPerBlock(int keyLength);

/// A tag as the file describes it.
struct StoredTag {
    TagDef def;
    std::uint32_t rootPage = 0;
    std::size_t itemLength = 0;
    std::size_t keysPerBlock = 0;
};

/// What the file header says, besides the nodes.
struct StoredIndex {
    std::string tableName;
    Date created;
    Date updated;
    std::uint8_t language = 0;
    std::vector<StoredTag> tags;
};

/// Throws the EngineError of a damaged index file: "Индекс <path> повреждён: <why>".
[[noreturn]] void throwDamaged(const std::string& path, const std::string& why);

/// Refuses tag definitions Velmora cannot keep (EngineError naming `path`).
void checkTags(const std::vector<TagDef>& tags, const std::string& path);

class IndexFileReader;

/// Reads the file header, the tag table and each tag's header from `file`. A file that is not
/// a dBASE IV production index, is damaged, or has tags other than character keys in
/// 1024-byte blocks throws EngineError naming `path`.
StoredIndex decodeHeader(IndexFileReader& file, const std::string& path);

/// The file header with the tag table of `tags`, whose header blocks are at `headerPages`, in
/// a file of `totalPages` pages.
std::string encodeFileHeader(const std::string& tableName, const Date& created, const Date& updated,
                             std::uint8_t language, const std::vector<TagDef>& tags,
                             const std::vector<std::uint32_t>& headerPages,
                             std::uint32_t totalPages);

/// The header block of a tag whose tree has its root at `rootPage`; the tag takes `pages`
/// pages with its header.
std::string encodeTagHeader(const TagDef& def, std::uint32_t rootPage, std::uint32_t pages);

}  // namespace velmora::mdx
