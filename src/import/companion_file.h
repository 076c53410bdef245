#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_time.h"

namespace velmora {

/// What the ".prm" file beside a call table remembers: the template it was filled with and
/// how far its log has been read.
struct CompanionFile {
    /// The template size, one blank and the template copy, exactly as stored.
    std::string templateBlock;
    /// Full path of the log as the file system names it (UTF-8); the file holds it in cp1251.
    std::string logPath;
    FileTimeHalves creationTime;
    std::int64_t nextOffset = 0;
};

/// The template block of a new companion file: the size in decimal, a blank, the bytes.
std::string makeTemplateBlock(std::string_view templateBytes);

/// Whether the companion file can hold `logPath` so that it reads back the same: every
/// character in code page 1251, and no line end, which ends the path in the file.
bool companionCanHold(std::string_view logPath);

/// The whole companion file text: template block, log path in cp1251, LF, low half, LF, high
/// half, LF, next record offset and a blank. Throws Error for a log path it cannot hold.
std::string companionText(const CompanionFile& companion);

/// The template copy inside a companion text. Throws ConversionError when the size is not a
/// number, Error when the copy is shorter than its size says.
std::string_view companionTemplate(std::string_view text);

/// Every part of a companion text, the log path converted back to the file system's name.
/// Throws ConversionError or Error when a part is missing or is not the number it must be
/// (a next record offset below 0 included).
CompanionFile readCompanion(std::string_view text);

/// The companion file's path: the table's path with the extension changed to ".prm".
std::string companionPath(const std::string& tablePath);

}  // namespace velmora
