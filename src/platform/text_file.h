#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

/// Reads a whole file into memory; empty when it cannot be opened or read. A file too big for
/// memory throws std::bad_alloc.
std::optional<std::string> readWholeFile(const std::string& path);

/// Writes bytes to a temporary file beside `path`, syncs it, renames it over `path` and syncs
/// the folder, so that a crash leaves the old file or the new one, whole (a ReplacementFile).
/// Throws Error naming the file on failure.
void writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace velmora
