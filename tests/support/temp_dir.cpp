/*
 * Creates a unique folder under the system's temporary folder with mkdtemp and removes it, with
 * everything in it, in the destructor. file, write and read resolve names relative to that folder.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace velmora::test {

TempDir::TempDir() {
    // mkdtemp replaces the XXXXXX in place, so the string's own writable buffer is passed and then
    // kept as the path.
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when the removal fails.
    std::filesystem::remove_all(m_path, ec);
}

std::string TempDir::file(std::string_view name) const { return m_path + "/" + std::string(name); }

std::string TempDir::write(std::string_view name, std::string_view bytes) const {
    const std::string p = file(name);
    // Makes nested names such as "Tel_Codes/Country_Codes.txt" work in a fresh folder.
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    // Binary and truncating: bytes land exactly as given, with no line-end translation, replacing
    // any earlier content.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
}

std::string TempDir::read(std::string_view name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace velmora::test
