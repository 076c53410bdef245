#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace velmora::mdx {

/// An index file read through a window of a few dozen blocks, so that a walk of its trees
/// reads the file in large pieces without ever holding it whole.
class IndexFileReader {
public:
    /// Opens `path` for reading. A file that cannot be read, or is not a regular file, throws
    /// EngineError naming it.
    explicit IndexFileReader(const std::string& path);

    const std::string& path() const { return m_path; }
    /// The file's size when it was opened.
    std::uint64_t size() const { return m_size; }
    /// The `length` bytes at `offset`, which must lie within size(); valid until the next read.
    /// A failed read throws EngineError naming the file.
    std::string_view read(std::uint64_t offset, std::size_t length);

private:
    std::string m_path;
    File m_file;
    std::uint64_t m_size = 0;
    std::vector<char> m_window;
    std::uint64_t m_windowStart = 0;
    std::size_t m_windowLength = 0;
};

}  // namespace velmora::mdx
