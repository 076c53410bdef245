#include "platform/text_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/error.h"
#include "platform/file.h"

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
    const std::string tmp = path + ".tmp";
    const auto fail = [&](const std::string& reason) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        throw Error("Не удалось записать файл " + path + ": " + reason);
    };
    // A temporary file a killed run left behind is removed, never written through: it might
    // be a link to a file that is not ours to change.
    std::error_code stale;
    std::filesystem::remove(tmp, stale);
    File file = File::createNew(tmp);
    if (!file.isOpen()) throw Error("Не удалось записать файл " + path + ": " + file.errorText());
    if (file.writeAt(bytes.data(), bytes.size(), 0) != bytes.size() || !file.sync() ||
        !file.close()) {
        fail(file.errorText());
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) fail(systemErrorText(errno));
    // Without this the rename itself may not survive a crash, and the old file comes back.
    if (!syncFolder(std::filesystem::path(path).parent_path().string())) {
        throw Error("Не удалось записать файл " + path + ": " + systemErrorText(errno));
    }
}

}  // namespace velmora
