#include "platform/text_file.h"

#include "platform/file.h"
#include "platform/replacement_file.h"

namespace velmora {

std::optional<std::string> readWholeFile(const std::string& path) {
    const File file = File::openForReading(path);
    // A pipe or a device has no whole to read: /dev/zero would fill the memory.
    if (!file.isOpen() || !file.isRegular()) return std::nullopt;
    std::string data;
    char block[1 << 16];
    for (;;) {
        const std::size_t n = file.readAt(block, sizeof block, data.size());
        if (file.error() != 0) return std::nullopt;
        if (n == 0) break;
        data.append(block, n);
    }
    return data;
}

void writeFileAtomically(const std::string& path, std::string_view bytes) {
    ReplacementFile file(path);
    file.writeAt(bytes.data(), bytes.size(), 0);
    file.commit();
}

}  // namespace velmora
