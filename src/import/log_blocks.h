#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace velmora {

/// The blocks a log is read into while it is parsed on one thread and its rows appended on
/// another: the rows point into the block their record lies in, so a block lives on while a
/// batch of rows holds it, and then goes back to be read into again. Blocks come from a pool,
/// which must outlive every block it gave.
class LogBlocks {
public:
    LogBlocks() = default;
    LogBlocks(const LogBlocks&) = delete;
    LogBlocks& operator=(const LogBlocks&) = delete;
    ~LogBlocks();

    /// A block of at least `capacity` bytes that begins with a copy of `carry`; it becomes the
    /// current one. Serves as the splitter's buffer supply.
    char* next(std::size_t capacity, std::string_view carry);
    /// The block last given; null before the first.
    const std::shared_ptr<const char>& current() const { return m_current; }

private:
    struct Free {
        char* bytes;
        std::size_t size;
    };
    void giveBack(char* bytes, std::size_t size);

    std::mutex m_mutex;
    /// Room for every block made, so that giving one back never allocates.
    std::vector<Free> m_free;
    std::size_t m_made = 0;
    std::shared_ptr<const char> m_current;
};

}  // namespace velmora
