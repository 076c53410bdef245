#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

/// Reads a whole file into memory; empty when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::string& path);

/// Writes bytes to a temporary file beside `path` and renames it over `path`, so a crash
/// never leaves a half-written file. Throws Error naming the file on failure.
void writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace velmora
