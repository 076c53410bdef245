/*
 * Reads the index file through one reusable window, reloaded only when a request falls outside it.
 */
#include "dbase/mdx_file_reader.h"

#include <algorithm>

#include "platform/error.h"

namespace velmora::mdx {
namespace {

constexpr std::size_t kWindow = 64 << 10;

}  // namespace

IndexFileReader::IndexFileReader(const std::string& path)
    : m_path(path), m_file(File::openForReading(path)) {
    // A file that did not open or is not regular counts as size -1 and is refused.
    const std::int64_t size = m_file.isOpen() && m_file.isRegular() ? m_file.size() : -1;
    if (size < 0) throw EngineError("Не удалось прочитать индекс " + path);
    m_size = static_cast<std::uint64_t>(size);
}

std::string_view IndexFileReader::read(std::uint64_t offset, std::size_t length) {
    if (offset < m_windowStart || offset + length > m_windowStart + m_windowLength) {
        // Written so that offset + length cannot wrap around.
        if (offset > m_size || length > m_size - offset)
            throw EngineError("Не удалось прочитать индекс " + m_path);
        // At least kWindow (64 KiB) or the request's length, whichever is larger, cut at the
        // file's end. A 24-byte read 10 KiB before the end loads those 10 KiB.
        const std::size_t want = static_cast<std::size_t>(
            std::min<std::uint64_t>(std::max(length, kWindow), m_size - offset));
        if (m_window.size() < want) m_window.resize(want);
        // Emptied before the read, so a failed read leaves no stale window.
        m_windowLength = 0;
        if (m_file.readAt(m_window.data(), want, offset) != want)
            throw EngineError("Не удалось прочитать индекс " + m_path);
        m_windowStart = offset;
        m_windowLength = want;
    }
    return {m_window.data() + (offset - m_windowStart), length};
}

}  // namespace velmora::mdx
