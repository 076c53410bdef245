#pragma once

#include <string>
#include <string_view>

namespace velmora::dbf {

/// Writes a whole file under a temporary name beside `path` and renames it over `path`
/// (writeFileAtomically), so that a failure never leaves a half-written file in its place.
/// Throws EngineError naming `path` on failure.
void replaceFile(const std::string& path, std::string_view bytes);

}  // namespace velmora::dbf
