#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

/// A message box refusing a file: text and caption (UTF-8).
struct Refusal {
    std::string text;
    std::string caption;

    friend bool operator==(const Refusal&, const Refusal&) = default;
};

/// The first line of a sample log (cp1251, without its line end), or why it was refused.
struct SampleLine {
    std::string line;
    std::optional<Refusal> refusal;
};

/// Files shorter than this are refused as empty.
inline constexpr std::size_t kMinSampleBytes = 5;

/// A first line longer than this is refused like one without a line end.
inline constexpr std::size_t kMaxSampleLineBytes = 1 << 20;

/// Applies the sample rules to the start of a log: `head` holds the file's first bytes, at
/// least up to the byte after the first line end when the file has that many, and
/// `fileSize` is the size of the whole file. The first line must end with CR LF or LF CR.
SampleLine sampleLineFrom(std::string_view head, std::uintmax_t fileSize);

/// Reads the first line of the log at `path`, reading no further than the byte after its
/// line end, so a large log (or one another program is still writing) costs nothing.
SampleLine readSampleLine(const std::string& path);

}  // namespace velmora
