/*
 * Opens a log and takes its size and creation time once, or returns empty when a check fails.
 */
#include "import/log_file.h"

namespace velmora {

std::optional<OpenLog> openLog(const std::string& path) {
    OpenLog log{File::openForReading(path), 0, std::nullopt};
    if (!log.file.isOpen() || !log.file.isRegular()) return std::nullopt;
    log.size = log.file.size();
    // A negative size counts as a failed query.
    if (log.size < 0) return std::nullopt;
    log.creationTime = fileCreationTime(log.file);
    return log;
}

}  // namespace velmora
