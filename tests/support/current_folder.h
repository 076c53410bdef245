#pragma once

#include <filesystem>

namespace velmora::test {

/// Puts the process's current folder back when it goes: start-up makes the installation
/// folder current, and a test's temporary folder must not stay current after it is removed.
class CurrentFolderGuard {
public:
    CurrentFolderGuard() : m_saved(std::filesystem::current_path()) {}
    ~CurrentFolderGuard() {
        std::error_code ignored;
        std::filesystem::current_path(m_saved, ignored);
    }
    CurrentFolderGuard(const CurrentFolderGuard&) = delete;
    CurrentFolderGuard& operator=(const CurrentFolderGuard&) = delete;

private:
    std::filesystem::path m_saved;
};

}  // namespace velmora::test
