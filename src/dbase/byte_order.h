#pragma once

// Little-endian numbers inside the byte images of dBASE headers and index pages.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::dbf {

/// The unsigned byte at `i`.
inline std::uint8_t byteAt(std::string_view b, std::size_t i) {
    return static_cast<std::uint8_t>(b[i]);
}

/// The 16-bit little-endian number at `i`.
inline std::uint16_t le16(std::string_view b, std::size_t i) {
    return static_cast<std::uint16_t>(byteAt(b, i) | byteAt(b, i + 1) << 8);
}

/// The 32-bit little-endian number at `i`.
inline std::uint32_t le32(std::string_view b, std::size_t i) {
    return static_cast<std::uint32_t>(le16(b, i)) | static_cast<std::uint32_t>(le16(b, i + 2))
                                                        << 16;
}

/// Writes the low 16 bits of `v` little-endian at `i`.
inline void putLe16(std::string& b, std::size_t i, std::uint32_t v) {
    b[i] = static_cast<char>(v & 0xFF);
    b[i + 1] = static_cast<char>(v >> 8 & 0xFF);
}

/// Writes `v` little-endian at `i`.
inline void putLe32(std::string& b, std::size_t i, std::uint32_t v) {
    putLe16(b, i, v & 0xFFFF);
    putLe16(b, i + 2, v >> 16);
}

}  // namespace velmora::dbf
