#include "platform/file_time.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/file.h"

namespace velmora {
namespace {

std::optional<FileTimeHalves> creationTime(int dirfd, const char* path, int flags) {
    struct statx sx {};
    if (::statx(dirfd, path, flags, STATX_BTIME | STATX_INO, &sx) != 0) return std::nullopt;
    if (sx.stx_mask & STATX_BTIME) {
        // 100-nanosecond ticks since 1 January 1601, as companion files keep them.
        constexpr std::int64_t kSeconds1601To1970 = 11644473600;
        const auto ticks =
            static_cast<std::uint64_t>(sx.stx_btime.tv_sec + kSeconds1601To1970) * 10000000u +
            sx.stx_btime.tv_nsec / 100u;
        return splitHalves(ticks);
    }
    // No birth time: the inode number survives appends and changes when the file is replaced.
    return splitHalves(static_cast<std::uint64_t>(sx.stx_ino));
}

}  // namespace

FileTimeHalves splitHalves(std::uint64_t value) {
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xFFFFFFFFu)),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(value >> 32))};
}

std::optional<FileTimeHalves> fileCreationTime(const std::string& path) {
    return creationTime(AT_FDCWD, path.c_str(), 0);
}

std::optional<FileTimeHalves> fileCreationTime(const File& file) {
    if (!file.isOpen()) return std::nullopt;
    return creationTime(file.m_fd, "", AT_EMPTY_PATH);
}

}  // namespace velmora
