#pragma once

#include <string>

namespace velmora {

/// A named tag of the production index, as a table is created with it: kept in key order of
/// one character field.
struct IndexDef {
    /// Tag name, at most 10 characters; stored and matched in upper case as dBASE does.
    std::string name;
    /// The character field whose blank-padded bytes are the key.
    std::string field;
    /// A unique tag refuses a row whose key another row already has.
    bool unique = false;
};

/// A tag as the index file holds it: an index definition with the width of its keys.
struct TagDef {
    /// Tag name, at most 10 characters; written in upper case as dBASE does.
    std::string name;
    /// The character field whose blank-padded bytes are the key (the tag's key expression).
    std::string field;
    /// The field's width, 1 to 100: every key is exactly this many bytes.
    int keyLength = 0;
    /// A unique tag keeps one entry per key and refuses a second record with that key.
    bool unique = false;
};

}  // namespace velmora
