#include "import/log_blocks.h"

#include <algorithm>
#include <cstring>

namespace velmora {
namespace {

// A block takes the splitter's reads with the unfinished record before them; a longer
// request (a record of up to a mebibyte carried over) gets a block of its own size.
constexpr std::size_t kBlockBytes = (1 << 20) + (64 << 10);

}  // namespace

LogBlocks::~LogBlocks() {
    m_current.reset();
    for (const Free& f : m_free) delete[] f.bytes;
}

char* LogBlocks::next(std::size_t capacity, std::string_view carry) {
    char* bytes = nullptr;
    std::size_t size = 0;
    {
        const std::lock_guard lock(m_mutex);
        const auto fits = std::find_if(m_free.begin(), m_free.end(),
                                       [&](const Free& f) { return f.size >= capacity; });
        if (fits != m_free.end()) {
            bytes = fits->bytes;
            size = fits->size;
            m_free.erase(fits);
        }
    }
    if (!bytes) {
        size = std::max(capacity, kBlockBytes);
        {
            const std::lock_guard lock(m_mutex);
            m_free.reserve(m_made + 1);
            ++m_made;
        }
        bytes = new char[size];
    }
    if (!carry.empty()) std::memcpy(bytes, carry.data(), carry.size());
    m_current = std::shared_ptr<const char>(
        bytes, [this, size](const char* b) { giveBack(const_cast<char*>(b), size); });
    return bytes;
}

void LogBlocks::giveBack(char* bytes, std::size_t size) {
    const std::lock_guard lock(m_mutex);
    m_free.push_back({bytes, size});
}

}  // namespace velmora
