#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace velmora {

/// A file written from front to back in large blocks: bytes gather in memory and go to the
/// file a block at a time, so a million short lines cost a few hundred writes. Every write
/// and the close are checked; the first failure stops all further writing and is kept.
class BlockFile {
public:
    /// Bytes gathered before they are written.
    static constexpr std::size_t kBlockBytes = 1 << 20;

    BlockFile() = default;
    /// Closes the file if finish() was not called; a failure then is lost.
    ~BlockFile();
    BlockFile(const BlockFile&) = delete;
    BlockFile& operator=(const BlockFile&) = delete;

    /// Creates the file, or empties the one of that name. False when it cannot (the reason
    /// is kept as a failure).
    bool create(const std::string& path);

    /// Adds bytes after those added before.
    void append(std::string_view bytes) {
        m_buffer.append(bytes);
        if (m_buffer.size() >= kBlockBytes) writeBuffer();
    }
    /// Adds one byte.
    void append(char byte) {
        m_buffer.push_back(byte);
        if (m_buffer.size() >= kBlockBytes) writeBuffer();
    }

    /// Whether a write has failed; nothing more reaches the file then.
    bool failed() const { return m_error != 0; }

    /// Writes what is left and closes the file. False when any write or the close failed.
    bool finish();

    /// The system's text for the first failure (UTF-8), empty when none.
    std::string errorText() const;

private:
    void writeBuffer();
    void fail(int error);

    File m_file;
    std::uint64_t m_written = 0;
    std::string m_buffer;
    int m_error = 0;
};

}  // namespace velmora
