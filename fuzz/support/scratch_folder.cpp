/*
 * Gives the fuzz targets a scratch folder. The constructor makes a uniquely named folder under
 * /dev/shm when that is a writable directory, otherwise under TMPDIR or /tmp, and the destructor
 * removes it with everything in it. file() only joins the folder and a name; write() truncates and
 * fills that file; remove() deletes one file and ignores errors. A failed setup, write or
 * fixed-file read prints a message and aborts, so a target never runs on a half-made folder or
 * missing input.
 */
#include "support/scratch_folder.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace velmora::fuzz {
namespace {

std::string scratchParent() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return tmp && *tmp ? tmp : "/tmp";
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}

}  // namespace

ScratchFolder::ScratchFolder() {
    std::string pattern = scratchParent() + "/velmora-fuzz-XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, so it needs a writable, NUL-terminated copy of the
    // pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) fail("cannot make a folder from " + pattern);
    m_path = buffer.data();
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::string ScratchFolder::file(std::string_view name) const {
    return m_path + "/" + std::string(name);
}

std::string ScratchFolder::write(std::string_view name, std::string_view bytes) const {
    const std::string path = file(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) fail("cannot write " + path);
    return path;
}

void ScratchFolder::remove(std::string_view name) const {
    std::error_code ec;
    std::filesystem::remove(file(name), ec);
}

std::string readFixedFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace velmora::fuzz
