#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

class File;

/// A file's creation time as two signed 32-bit halves of one 64-bit value.
struct FileTimeHalves {
    std::int32_t low = 0;
    std::int32_t high = 0;
    friend bool operator==(const FileTimeHalves&, const FileTimeHalves&) = default;
};

/// Splits a 64-bit value into its signed halves.
FileTimeHalves splitHalves(std::uint64_t value);

/// The file's birth time in 100-nanosecond ticks since 1 January 1601 where the file system
/// gives it; otherwise an identity that stays the same while the file grows and changes when
/// it is replaced. Empty when the file is missing.
std::optional<FileTimeHalves> fileCreationTime(const std::string& path);

/// As above, of the open file itself, whatever its path names by now (a log rotated while it
/// is read keeps the identity of the file that was read). Empty when it is not open.
std::optional<FileTimeHalves> fileCreationTime(const File& file);

}  // namespace velmora
