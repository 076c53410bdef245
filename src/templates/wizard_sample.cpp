#include "templates/wizard_sample.h"

#include <filesystem>
#include <system_error>

#include "platform/file.h"

namespace velmora {
namespace {

constexpr const char* kBadFormat = "Не правильный формат лог-файла!";

SampleLine refused(const char* text, const char* caption) { return {{}, Refusal{text, caption}}; }

SampleLine cannotOpen() { return refused("Невозможно открыть файл!", "Ошибка"); }

}  // namespace

SampleLine sampleLineFrom(std::string_view head, std::uintmax_t fileSize) {
    if (fileSize < kMinSampleBytes) return refused("Выбранный файл пуст!", "Сообщение");

    const std::size_t end = head.find_first_of("\r\n");
    if (end == std::string_view::npos || end > kMaxSampleLineBytes)
        return refused(kBadFormat, "Ошибка2");

    // A lone LF at the very end of the file is captioned "Ошибка", every other broken pair
    // "Ошибка4": the caption tells which case was met.
    const bool cr = head[end] == '\r';
    if (end + 1 >= head.size()) return refused(kBadFormat, cr ? "Ошибка4" : "Ошибка");
    if (head[end + 1] != (cr ? '\n' : '\r')) return refused(kBadFormat, "Ошибка4");

    return {std::string(head.substr(0, end)), std::nullopt};
}

SampleLine readSampleLine(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return cannotOpen();
    // A sample is a log that its exchange may still be writing: read-only, never locked.
    const File file = File::openForReading(path);
    const std::int64_t size = file.isOpen() ? file.size() : -1;
    if (size < 0) return cannotOpen();

    // Read until the byte after the first line end is in, the file gives no more, or the
    // line is already too long to be a log line.
    std::string head;
    char chunk[4096];
    std::size_t searched = 0;
    while (head.size() <= kMaxSampleLineBytes + 1) {
        const std::size_t got = file.readAt(chunk, sizeof chunk, head.size());
        if (file.error() != 0) return cannotOpen();
        if (got == 0) break;
        head.append(chunk, got);
        const std::size_t end = head.find_first_of("\r\n", searched);
        if (end != std::string::npos && end + 1 < head.size()) break;
        searched = end != std::string::npos ? end : head.size();
    }
    return sampleLineFrom(head, static_cast<std::uintmax_t>(size));
}

}  // namespace velmora
