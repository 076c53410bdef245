#include "platform/file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace velmora {

File::~File() { close(); }

File::File(File&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_error(std::exchange(other.m_error, 0)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_error = std::exchange(other.m_error, 0);
    }
    return *this;
}

File File::openForReading(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    return File(fd, fd < 0 ? errno : 0);
}

File File::openForWriting(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    return File(fd, fd < 0 ? errno : 0);
}

File File::create(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return File(fd, fd < 0 ? errno : 0);
}

std::string File::errorText() const { return systemErrorText(m_error); }

bool File::notFound() const { return m_error == ENOENT || m_error == ENOTDIR; }

bool File::failed() const {
    m_error = errno;
    return false;
}

std::int64_t File::size() const {
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        failed();
        return -1;
    }
    m_error = 0;
    return static_cast<std::int64_t>(st.st_size);
}

bool File::isRegular() const {
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) return failed();
    m_error = 0;
    return S_ISREG(st.st_mode);
}

std::size_t File::readAt(char* data, std::size_t size, std::uint64_t offset) const {
    std::size_t done = 0;
    m_error = 0;
    while (done < size) {
        const ssize_t n =
            ::pread(m_fd, data + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failed();
            break;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::size_t File::writeAt(const char* data, std::size_t size, std::uint64_t offset) {
    std::size_t done = 0;
    m_error = 0;
    while (done < size) {
        const ssize_t n =
            ::pwrite(m_fd, data + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            m_error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

bool File::truncate(std::uint64_t size) {
    if (::ftruncate(m_fd, static_cast<off_t>(size)) != 0) return failed();
    m_error = 0;
    return true;
}

bool File::sync() {
    if (::fsync(m_fd) != 0) return failed();
    m_error = 0;
    return true;
}

bool File::close() {
    if (m_fd < 0) return true;
    const int fd = std::exchange(m_fd, -1);
    // The descriptor is gone even when close reports an error: never close it twice.
    if (::close(fd) != 0 && errno != EINTR) return failed();
    return true;
}

FileMap::~FileMap() { unmap(); }

bool FileMap::map(const File& file, std::size_t length) {
    unmap();
    void* p = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, file.m_fd, 0);
    if (p == MAP_FAILED) return file.failed();
    m_data = static_cast<const char*>(p);
    m_size = length;
    return true;
}

void FileMap::unmap() {
    if (m_data) ::munmap(const_cast<char*>(m_data), m_size);
    m_data = nullptr;
    m_size = 0;
}

bool isReadable(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

bool syncFolder(const std::string& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

}  // namespace velmora
