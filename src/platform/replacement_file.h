#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file.h"

namespace velmora {

/// A file written under a temporary name beside `path` that takes its place whole on commit():
/// synced, renamed over `path`, the folder synced, so that a crash leaves the old file or the
/// new one. Dropped without commit(), the temporary file goes. The only replace-by-rename of
/// the program (writeFileAtomically writes through it); what it writes may come in pieces at
/// any offsets, so a large file never has to be in memory whole.
class ReplacementFile {
public:
    /// Removes a temporary file a killed run left behind (never writing through it: it might be
    /// a link to a file that is not ours) and creates a new one. Throws Error naming `path`.
    explicit ReplacementFile(std::string path);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    const std::string& path() const { return m_path; }
    /// Writes `size` bytes at `offset` of the new file. Throws Error naming `path`.
    void writeAt(const char* data, std::size_t size, std::uint64_t offset);
    /// Asks the disk to start writing `size` bytes at `offset`, written already, so that
    /// commit() has less to wait for. commit() still syncs the whole file.
    void startWriteback(std::uint64_t offset, std::uint64_t size);
    /// Puts the new file in place of `path`. Throws Error naming `path`.
    void commit();

private:
    [[noreturn]] void fail(const std::string& reason);

    std::string m_path;
    std::string m_tmp;
    File m_file;
    bool m_done = false;
};

}  // namespace velmora
