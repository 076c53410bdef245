#include "platform/file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

namespace velmora {
namespace {

// The mappings whose pages past the end of their file become zeros instead of a SIGBUS. The
// handler reads this table, so it holds plain atomics and never changes size.
struct GuardedMap {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<std::atomic<bool>*> truncated{nullptr};
};
constexpr std::size_t kGuardedMaps = 64;
GuardedMap g_guarded[kGuardedMaps];
struct sigaction g_previousBusAction {};
std::uintptr_t g_pageSize = 4096;

void onBusError(int, siginfo_t* info, void*) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (GuardedMap& m : g_guarded) {
        const std::uintptr_t begin = m.begin.load();
        const std::uintptr_t end = m.end.load();
        if (begin == 0 || address < begin || address >= end) continue;
        // The file was cut below this page: zero pages take the place of the rest of the
        // mapping, the read that faulted goes on, and the owner hears of it at its next read.
        const std::uintptr_t page = address & ~(g_pageSize - 1);
        void* zeros = ::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros == MAP_FAILED) break;
        if (std::atomic<bool>* flag = m.truncated.load()) flag->store(true);
        return;
    }
    // Not a mapping of ours: the fault repeats under the handler there was before.
    ::sigaction(SIGBUS, &g_previousBusAction, nullptr);
}

void installBusHandler() {
    static const bool installed = [] {
        g_pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGBUS, &action, &g_previousBusAction) == 0;
    }();
    (void)installed;
}

GuardedMap* guard(const char* data, std::size_t size, std::atomic<bool>* truncated) {
    installBusHandler();
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t end = (begin + size + g_pageSize - 1) & ~(g_pageSize - 1);
    for (GuardedMap& m : g_guarded) {
        std::uintptr_t free = 0;
        if (m.begin.load() != 0 || m.end.load() != 0) continue;
        m.truncated.store(truncated);
        m.end.store(end);
        if (m.begin.compare_exchange_strong(free, begin)) return &m;
        m.end.store(0);
    }
    return nullptr;  // more maps than slots: this one goes unguarded
}

void unguard(const char* data) {
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    for (GuardedMap& m : g_guarded) {
        if (m.begin.load() != begin) continue;
        m.begin.store(0);
        m.truncated.store(nullptr);
        m.end.store(0);
        return;
    }
}

}  // namespace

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
    // O_NONBLOCK only keeps the open of a pipe from waiting for a writer; reads of a regular
    // file are not affected by it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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

File File::createNew(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    return File(fd, fd < 0 ? errno : 0);
}

File File::createTemporary(const std::string& folder) {
    const std::string dir = folder.empty() ? "." : folder;
    int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return File(fd, fd < 0 ? errno : 0);
    // A file system without nameless files: a named one, unlinked at once.
    std::string name = dir + "/.velmora-scratch-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return File(-1, errno);
    ::unlink(name.c_str());
    return File(fd, 0);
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

void File::startWriteback(std::uint64_t offset, std::uint64_t size) {
    ::sync_file_range(m_fd, static_cast<off64_t>(offset), static_cast<off64_t>(size),
                      SYNC_FILE_RANGE_WRITE);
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
    m_truncated.store(false);
    guard(m_data, m_size, &m_truncated);
    return true;
}

void FileMap::release(std::size_t begin, std::size_t end) const {
    const std::size_t page = g_pageSize;
    begin = (begin + page - 1) / page * page;
    end = std::min(end, m_size);
    // The last page of the mapping may be partly beyond the file: it is a whole page here.
    if (end == m_size) end = (end + page - 1) / page * page;
    end = end / page * page;
    // Only read, never written through: nothing is lost, the pages are only unmapped.
    if (m_data && begin < end)
        ::madvise(const_cast<char*>(m_data) + begin, end - begin, MADV_DONTNEED);
}

void FileMap::unmap() {
    if (m_data) {
        unguard(m_data);
        ::munmap(const_cast<char*>(m_data), m_size);
    }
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

bool removeFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return errno == ENOENT;
    return syncFolder(std::filesystem::path(path).parent_path().string());
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::error_code ea;
    std::error_code eb;
    const auto pa = std::filesystem::weakly_canonical(std::filesystem::absolute(a, ea), ea);
    const auto pb = std::filesystem::weakly_canonical(std::filesystem::absolute(b, eb), eb);
    return !ea && !eb && pa == pb;
}

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace velmora
