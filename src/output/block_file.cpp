#include "output/block_file.h"

#include <cerrno>
#include <cstring>

namespace velmora {

BlockFile::~BlockFile() {
    if (m_file) std::fclose(m_file);
}

bool BlockFile::create(const std::string& path) {
    errno = 0;
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file) {
        fail(errno != 0 ? errno : EIO);
        return false;
    }
    // Blocks are already large: the stream's own buffer would only copy them once more.
    std::setvbuf(m_file, nullptr, _IONBF, 0);
    m_buffer.reserve(kBlockBytes + 4096);
    return true;
}

void BlockFile::writeBuffer() {
    if (!failed() && !m_buffer.empty()) {
        errno = 0;
        if (std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size()) {
            fail(errno != 0 ? errno : EIO);
        }
    }
    m_buffer.clear();
}

bool BlockFile::finish() {
    if (!m_file) return false;
    writeBuffer();
    errno = 0;
    if (std::fclose(m_file) != 0 && !failed()) fail(errno != 0 ? errno : EIO);
    m_file = nullptr;
    return !failed();
}

void BlockFile::fail(int error) {
    if (m_error == 0) m_error = error;
}

std::string BlockFile::errorText() const { return m_error ? std::strerror(m_error) : ""; }

}  // namespace velmora
