#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

/// Converts Windows-1251 bytes to UTF-8. Every byte value maps to one code point
/// (0x98, unassigned in the code page, maps to U+0098 so it survives a round trip).
std::string cp1251ToUtf8(std::string_view cp1251);

/// Converts UTF-8 to Windows-1251 bytes; a character the code page lacks, or a broken
/// UTF-8 sequence, becomes "?".
std::string utf8ToCp1251(std::string_view utf8);

/// Converts UTF-8 to Windows-1251 bytes that convert back to exactly the same text; empty
/// when a character is outside the code page or the UTF-8 is broken.
std::optional<std::string> utf8ToCp1251Exactly(std::string_view utf8);

}  // namespace velmora

namespace velmora {

/// Upper case of one cp1251 byte: Latin and Cyrillic letters, the rest unchanged.
char cp1251Upper(char c);

/// Whether two cp1251 texts are equal ignoring letter case.
bool cp1251EqualNoCase(std::string_view a, std::string_view b);

}  // namespace velmora
