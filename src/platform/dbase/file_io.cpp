/*
 * Positional reads and writes on a file descriptor that retry when a signal interrupts them, and
 * whole-file replacement that writes a temporary beside the target and renames it over the target.
 * Write and replace failures come back as an errno value, which replaceFile turns into an
 * EngineError with errorText's message.
 */
#include "platform/dbase/file_io.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "platform/error.h"

namespace velmora::dbf {

std::size_t writeAt(int fd, const char* data, std::size_t size, std::uint64_t offset, int& error) {
    std::size_t done = 0;
    error = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns zero counts as ENOSPC, so the loop cannot spin without
            // progress; callers compare the returned count with size.
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

long long readAt(int fd, char* data, std::size_t size, std::uint64_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        // At end of file the short count is returned, not -1.
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(done);
}

void replaceFile(const std::string& path, std::string_view bytes) {
    const std::string tmp = path + ".tmp";
    auto fail = [&](int error) {
        ::unlink(tmp.c_str());
        throw EngineError("Не удалось записать файл " + path + ": " + errorText(error));
    };
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        throw EngineError("Не удалось записать файл " + path + ": " + errorText(error));
    }
    int error = 0;
    if (writeAt(fd, bytes.data(), bytes.size(), 0, error) != bytes.size()) {
        ::close(fd);
        fail(error);
    }
    if (::close(fd) != 0) fail(errno);
    // rename swaps the file in one step, so the path holds either the old bytes or all of the new
    // ones.
    if (::rename(tmp.c_str(), path.c_str()) != 0) fail(errno);
}

std::string errorText(int error) { return std::strerror(error); }

}  // namespace velmora::dbf
