// The settings file, read for the installation folder at start-up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ini_text.h"
#include "support/scratch_folder.h"

namespace {

// The value as the demo script writes it: in double quotes, with its backslashes, quotes and
// line ends escaped.
std::string quoted(const std::string& value) {
    std::string out = "\"";
    for (char c : value) {
        if (c == '\\' || c == '"') out += '\\';
        out += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
    }
    return out + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const velmora::IniLookup found =
        velmora::findIniValue(velmora::fuzz::bytesOf(data, size), "Settings", "Path");
    if (found.value && !found.hasGroup) std::abort();
    // Whatever folder was read, written back as the script writes it, reads the same.
    if (found.value &&
        velmora::findIniValue("[Settings]\nPath=" + quoted(*found.value) + "\n", "Settings", "Path")
                .value != found.value)
        std::abort();
    return 0;
}
