#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file.h"
#include "platform/file_time.h"

namespace velmora {

/// A log opened for an import: the open file, and its size and creation time as they were
/// when it was opened, all of the one file that is read however its path changes meanwhile.
struct OpenLog {
    File file;
    std::int64_t size = 0;
    /// Empty when the system gives none for it.
    std::optional<FileTimeHalves> creationTime;
};

/// Opens the log at `path` read-only and without a lock, so that the exchange goes on writing
/// it. Empty when it cannot be opened or is not a regular file (a folder, a pipe, a device).
std::optional<OpenLog> openLog(const std::string& path);

}  // namespace velmora
