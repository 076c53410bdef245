#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/date_time.h"

namespace velmora::fuzz {

/// A private folder for the files a target hands to a reader that takes a path: on the
/// memory file system when there is one, so that millions of inputs cost no disk; removed
/// with everything in it when the process ends normally.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    /// path() + "/" + name.
    std::string file(std::string_view name) const;
    /// Replaces the file `name` with `bytes` and returns its full path.
    std::string write(std::string_view name, std::string_view bytes) const;
    /// Removes the file `name` if it is there.
    void remove(std::string_view name) const;

private:
    std::string m_path;
};

/// The fuzzer's input as the bytes a reader takes.
inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// The date the targets' writes are stamped with, so that a run does not depend on the clock.
inline Date fixedToday() { return Date{2026, 1, 15}; }

/// Reads a file whole; aborts when it cannot (the target's own fixed inputs must be there).
std::string readFixedFile(const std::string& path);

}  // namespace velmora::fuzz
