#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::dbf {

/// Writes `size` bytes at `offset`, going on after short writes. Returns the bytes written;
/// when that is less than `size`, `error` holds the errno of the failure.
std::size_t writeAt(int fd, const char* data, std::size_t size, std::uint64_t offset, int& error);

/// Reads up to `size` bytes at `offset`; returns the bytes read (fewer at the end of the file),
/// or -1 with errno set.
long long readAt(int fd, char* data, std::size_t size, std::uint64_t offset);

/// Writes a whole file under a temporary name beside `path` and renames it over `path`, so
/// that a failure never leaves a half-written file in its place. Throws EngineError naming
/// `path` on failure (the temporary file is removed).
void replaceFile(const std::string& path, std::string_view bytes);

/// The text of an errno value.
std::string errorText(int error);

}  // namespace velmora::dbf
