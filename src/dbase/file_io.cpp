#include "dbase/file_io.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "platform/error.h"
#include "platform/text_file.h"

namespace velmora::dbf {

std::size_t writeAt(int fd, const char* data, std::size_t size, std::uint64_t offset, int& error) {
    std::size_t done = 0;
    error = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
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
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(done);
}

void replaceFile(const std::string& path, std::string_view bytes) {
    try {
        writeFileAtomically(path, bytes);
    } catch (const Error& e) {
        throw EngineError(e.what());
    }
}

std::string errorText(int error) { return std::strerror(error); }

}  // namespace velmora::dbf
