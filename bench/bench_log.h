#pragma once

// Exchange logs of any size for the import benchmarks, with the template that reads them:
// date, time, duration, extension, trunk line, dialled number with two parameters, account
// and a place. Made once per folder and kept while their size is right; making them is not
// timed.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace velmora::bench {

/// A log to make: how many records, and how many different extensions (In_Num) they name.
struct LogShape {
    std::uint32_t records = 1'000'000;
    std::uint32_t extensions = 900;

    /// The extension column: four characters as exchanges write them, seven for more than
    /// 9,000 extensions.
    int extensionWidth() const { return extensions <= 9000 ? 4 : 7; }
    /// The bytes of one record with its line end.
    std::uint64_t recordBytes() const { return 94 + static_cast<std::uint64_t>(extensionWidth()); }
};

/// The template that reads logs of this shape.
inline std::string benchTemplate(const LogShape& shape) {
    const int w = shape.extensionWidth();
    char text[512];
    std::snprintf(text, sizeof text,
                  "0\n8\n1\n1\n.DD.MM.YY\n"
                  "9\n5\n2\n1\n:HH:NN\n"
                  "15\n8\n3\n0\n:HH:NN:SS\n"
                  "24\n%d\n4\n0\n"
                  "%d\n3\n5\n0\n"
                  "%d\n24\n6\n0\n2\n"
                  "0\n8\n0\nI\nIN\n"
                  "2\n5\n\n \nP p F f * # \n"
                  "%d\n6\n7\n0\n"
                  "%d\n12\n10\n0\n",
                  w, 25 + w, 29 + w, 54 + w, 61 + w);
    return text;
}

/// Writes the log `path` of `shape` unless a file of its size is there. The extensions are
/// spread over the records by a fixed permutation, so that neighbouring calls differ.
inline void makeBenchLog(const std::string& path, const LogShape& shape) {
    namespace fs = std::filesystem;
    const std::uint64_t size = shape.records * shape.recordBytes();
    if (fs::exists(path) && fs::file_size(path) == size) return;
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const int w = shape.extensionWidth();
    const std::uint32_t first = w == 4 ? 100 : 1'000'000;
    char line[192];
    for (std::uint32_t i = 0; i < shape.records; ++i) {
        const std::uint32_t extension =
            first + static_cast<std::uint32_t>(std::uint64_t{i} * 7919 % shape.extensions);
        const int n = std::snprintf(
            line, sizeof line,
            "%02u.%02u.03 %02u:%02u %02u:%02u:%02u %0*u %03u %-24s %06u Office %-5u %-18s\r\n",
            1 + i % 28, 1 + i / 28 % 12, i / 60 % 24, i % 60, i / 3600 % 2, i / 60 % 60, i % 60, w,
            extension, i % 32, i % 3 ? "I 8P495*1234567" : "  89161234567", i % 999983, i % 7, "");
        out.write(line, n);
    }
}

}  // namespace velmora::bench
