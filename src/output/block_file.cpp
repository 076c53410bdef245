/*
 * Gathers appended bytes and writes them at the running offset m_written. Only the first error
 * code is recorded, so later failures never hide it.
 */
#include "output/block_file.h"

#include <cerrno>

namespace velmora {

BlockFile::~BlockFile() = default;

bool BlockFile::create(const std::string& path) {
    m_file = File::create(path);
    if (!m_file.isOpen()) {
        fail(m_file.error() != 0 ? m_file.error() : EIO);
        return false;
    }
    m_written = 0;
    m_buffer.reserve(kBlockBytes + 4096);
    return true;
}

void BlockFile::writeBuffer() {
    if (!failed() && !m_buffer.empty()) {
        const std::size_t n = m_file.writeAt(m_buffer.data(), m_buffer.size(), m_written);
        m_written += n;
        if (n != m_buffer.size()) fail(m_file.error() != 0 ? m_file.error() : EIO);
    }
    // The buffer is emptied even after a failure, so later appends do not grow memory without
    // bound.
    m_buffer.clear();
}

bool BlockFile::finish() {
    if (!m_file.isOpen()) return false;
    writeBuffer();
    if (!m_file.close() && !failed()) fail(m_file.error() != 0 ? m_file.error() : EIO);
    return !failed();
}

void BlockFile::fail(int error) {
    if (m_error == 0) m_error = error;
}

std::string BlockFile::errorText() const { return m_error ? systemErrorText(m_error) : ""; }

}  // namespace velmora
