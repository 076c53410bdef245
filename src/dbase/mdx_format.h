#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dbase/mdx_index.h"
#include "dbase/mdx_tag_keys.h"
#include "platform/date_time.h"

// The bytes of a dBASE IV production index: a 2048-byte file header with the tag table, then
// per tag a header block and the 1024-byte nodes of its B-tree. Page numbers count 512-byte
// units, so a block is two pages.
namespace velmora::mdx {

inline constexpr std::size_t kPageSize = 512;
inline constexpr std::size_t kBlockSize = 1024;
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

/// Refuses tag definitions Velmora cannot keep (EngineError naming `path`).
void checkTags(const std::vector<TagDef>& tags, const std::string& path);

/// Reads the file header, the tag table and each tag's header from the whole file `image`.
/// A file that is not a dBASE IV production index, is damaged, or has tags other than
/// character keys in 1024-byte blocks throws EngineError naming `path`.
StoredIndex decodeHeader(std::string_view image, const std::string& path);

/// Walks the B-tree of `tag` leaf by leaf, passing each entry's key and record number in the
/// stored order. Page numbers out of the file, node counts out of range, loops, keys out of
/// order or a zero record number throw EngineError naming `path`.
void decodeEntries(std::string_view image, const StoredTag& tag, const std::string& path,
                   const std::function<void(std::string_view, std::uint32_t)>& onEntry);

/// One tag to write: its definition and its entries.
struct TagContent {
    const TagDef& def;
    const MdxTagKeys& keys;
};

/// The whole file for `tags`, each tree built bottom-up from the keys in order with full
/// leaves, with the creation and last update dates in its header.
std::string encode(const std::string& tableName, const Date& created, const Date& updated,
                   std::uint8_t language, const std::vector<TagContent>& tags);

}  // namespace velmora::mdx
