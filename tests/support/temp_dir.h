#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::test {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    /// path() + "/" + name.
    std::string file(std::string_view name) const;
    /// Writes bytes to path()/name (creating folders on the way) and returns the full path.
    std::string write(std::string_view name, std::string_view bytes) const;
    /// Reads path()/name whole.
    std::string read(std::string_view name) const;

private:
    std::string m_path;
};

}  // namespace velmora::test
