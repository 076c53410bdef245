#pragma once

// Files through one small facility, the only code above the C library that talks to the
// system about them: an owned descriptor with positioned reads and writes, the shared
// read-only open of a log, a read-only mapping, and the syncs that make a replaced file
// durable. Everything above platform/ goes through here (or through text_file.h).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/system_error_text.h"

namespace velmora {

struct FileTimeHalves;

/// An open file, closed when the object goes. Reads and writes name their offset, so nothing
/// depends on a file position. A failed call returns what it could do and leaves the reason
/// in error().
class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    /// Opens an existing file for reading only and without any lock, so that another program
    /// may go on appending to it (an exchange writing its log) while it is read. A pipe opens
    /// without waiting for a writer (callers that need a file check isRegular()).
    static File openForReading(const std::string& path);
    /// Opens an existing file for reading and writing.
    static File openForWriting(const std::string& path);
    /// Creates a file for writing, or empties the one there.
    static File create(const std::string& path);
    /// Creates a file for writing that must not exist yet, not even as a link.
    static File createNew(const std::string& path);
    /// Creates a nameless file in `folder` for reading and writing scratch data: it takes room
    /// on that disk only while it is open, and nothing of it is left after a crash.
    static File createTemporary(const std::string& folder);

    bool isOpen() const { return m_fd >= 0; }
    /// The system's error number of the last failure; 0 after a call that succeeded.
    int error() const { return m_error; }
    /// The text of error().
    std::string errorText() const;
    /// Whether the last failure was a missing file or folder.
    bool notFound() const;

    /// The size in bytes; -1 on failure.
    std::int64_t size() const;
    /// Whether it is a regular file (not a folder or a device).
    bool isRegular() const;

    /// Reads up to `size` bytes at `offset`, going on after short and interrupted reads.
    /// Returns the bytes read: fewer at the end of the file, or on a failure (error() says).
    std::size_t readAt(char* data, std::size_t size, std::uint64_t offset) const;
    /// Writes `size` bytes at `offset`, going on after short and interrupted writes. Returns
    /// the bytes written; fewer means failure, and a write that stores nothing at all counts
    /// as a full disk rather than a reason to try forever.
    std::size_t writeAt(const char* data, std::size_t size, std::uint64_t offset);
    /// Cuts or extends the file to `size` bytes.
    bool truncate(std::uint64_t size);
    /// Waits until what was written is on the disk.
    bool sync();
    /// Asks the system to start writing `size` bytes at `offset` to the disk without waiting
    /// for them, so that a later sync() has less to wait for. Promises nothing about
    /// durability; failures are left for sync() to report.
    void startWriteback(std::uint64_t offset, std::uint64_t size);
    /// Closes the descriptor; false when closing reports a failed earlier write.
    bool close();

private:
    friend class FileMap;
    friend std::optional<FileTimeHalves> fileCreationTime(const File& file);
    explicit File(int fd, int error) : m_fd(fd), m_error(error) {}
    bool failed() const;

    int m_fd = -1;
    mutable int m_error = 0;
};

/// A read-only view of the first bytes of an open file, shared with the file: what is written
/// through any descriptor shows in it. Unmapped when the object goes.
///
/// When another program cuts the file while it is mapped, reading the pages past its new end
/// would end the process (SIGBUS). Instead those pages read as zeros from then on and
/// truncated() turns true, so that the owner can report the file as changed under it.
class FileMap {
public:
    FileMap() = default;
    ~FileMap();
    FileMap(const FileMap&) = delete;
    FileMap& operator=(const FileMap&) = delete;

    /// Maps the first `length` bytes of `file` in place of what was mapped. On failure nothing
    /// stays mapped and false is returned with the reason in file.error().
    bool map(const File& file, std::size_t length);
    void unmap();
    const char* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    /// Gives back this process's pages that lie wholly within the bytes `begin` to `end` of
    /// the mapping. They stay readable: touched again, they are read from the system's cache
    /// of the file. Keeps the memory of a scan through a large file bounded.
    void release(std::size_t begin, std::size_t end) const;
    /// Whether the file became shorter than the mapping while it was read.
    bool truncated() const { return m_truncated.load(std::memory_order_relaxed); }

private:
    const char* m_data = nullptr;
    std::size_t m_size = 0;
    std::atomic<bool> m_truncated{false};
};

/// Whether the file exists and this process may read it.
bool isReadable(const std::string& path);

/// Makes the creation, removal or renaming of entries in `folder` durable.
bool syncFolder(const std::string& folder);

/// Removes a file and makes its removal durable. True also when there was none; false with
/// the reason in errno otherwise.
bool removeFile(const std::string& path);

/// Whether two paths name the same file: the same device and inode where both exist,
/// otherwise the same path once made absolute and normal (a file about to be created).
bool sameFile(const std::string& a, const std::string& b);

/// Lets a write past the process's file-size limit fail with an error, as on a full disk,
/// instead of the signal ending the process. The program's entry points call it first.
void ignoreFileSizeSignal();

}  // namespace velmora
