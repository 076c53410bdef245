#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dbase/field_def.h"
#include "platform/date_time.h"

namespace velmora {

/// A field with its place in the record (the deletion flag is byte 0, so the first field
/// starts at 1).
struct FieldLayout {
    FieldDef def;
    int offset = 0;
    /// dBASE IV marks a field that has a tag in the production index.
    bool indexed = false;
};

/// The header of a dBASE III/IV table (".dbf"): the part before the first record.
struct DbfHeader {
    std::uint8_t version = 0x03;
    Date lastUpdate;
    /// The record count as the header states it; the file may hold more or fewer whole rows.
    std::uint32_t recordCount = 0;
    std::uint16_t headerLength = 0;
    std::uint16_t recordLength = 0;
    /// Byte 28: a production index (".mdx" beside the table) exists.
    bool productionIndex = false;
    /// Byte 29, the language driver; 0xC9 is Windows-1251.
    std::uint8_t language = 0;
    std::vector<FieldLayout> fields;
};

namespace dbf {

inline constexpr std::uint8_t kLanguageCp1251 = 0xC9;
inline constexpr char kLive = ' ';
inline constexpr char kDeleted = '*';
inline constexpr char kEndOfFile = 0x1A;
/// The fixed part of the header, which holds the header length.
inline constexpr std::size_t kPrefixLength = 32;
/// Offsets in the header of the fields a writer keeps up to date.
inline constexpr std::size_t kDateOffset = 1;
inline constexpr std::size_t kCountOffset = 4;
inline constexpr std::size_t kIndexFlagOffset = 28;

/// Reads a table header. `bytes` holds the file's first bytes (at least the header length
/// when the file is that long) and `fileSize` the file's size. A file that is not a dBASE
/// III/IV table, or whose header is damaged, throws EngineError naming `path`.
DbfHeader parseHeader(std::string_view bytes, std::uint64_t fileSize, const std::string& path);

/// Lays out the fields of a new table, checking names, types and widths; a bad definition
/// throws EngineError naming `path`.
DbfHeader newHeader(const std::vector<FieldDef>& fields, const std::string& path);

/// The header bytes of `header` (fixed part, field descriptors and the 0x0D terminator).
std::string encodeHeader(const DbfHeader& header);

/// The 3 date bytes and 4 count bytes that follow the version byte.
std::string encodeDateAndCount(const Date& date, std::uint32_t count);

}  // namespace dbf
}  // namespace velmora
