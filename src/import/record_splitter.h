#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace velmora {

/// How the splitting of a log into records ended.
struct SplitOutcome {
    /// Empty when the log was read to its end; otherwise the caption of the
    /// "Не правильный формат лог-файла!" message ("Ошибка", "Ошибка2" or "Ошибка4").
    std::string formatErrorCaption;
    /// Where the first record not yet handed over begins.
    std::int64_t nextOffset = 0;

    bool ok() const { return formatErrorCaption.empty(); }
};

/// The message shown for a log that is not split into CR LF or LF CR lines.
inline constexpr const char* kBadLogFormat = "Не правильный формат лог-файла!";

/// The longest record taken: far beyond any exchange's line, and small enough that a log
/// without line ends never fills the memory.
inline constexpr std::size_t kMaxRecordLength = 1 << 20;

/// Reads a log opened for reading (File::openForReading: read-only and not locked), in large
/// blocks, from `startOffset` up to `size` (the size taken when the command began; what is appended
/// meanwhile waits for the next update). Every record ended by CR LF or LF CR is handed to
/// `onRecord` in file order as soon as its line end is found; a final record without a whole line
/// end is left for later. Records follow one another with nothing but their two-byte line ends
/// between them, so the first begins at `startOffset` and each next one two bytes after the end
/// of the one before. `onProgress` gets (line end position x 100) / size whenever that value
/// changes. A record longer than `maxRecordLength` ends the splitting at its start as a read
/// error ("Ошибка2"), with at most that much of it held in memory. An exception from
/// `onRecord` ends the splitting and passes on.
///
/// By default the records handed to `onRecord` are valid only during the call. A caller that
/// keeps them longer gives `supply`, which the splitter asks before each read for the memory
/// to read into: at least `capacity` bytes that begin with a copy of `carry` (the unfinished
/// record of the buffer before). Records then lie in the last buffer supplied, and a buffer
/// the splitter has moved on from is never touched again.
using BufferSupply = std::function<char*(std::size_t capacity, std::string_view carry)>;
SplitOutcome splitRecords(const File& log, std::int64_t size, std::int64_t startOffset,
                          const std::function<void(std::string_view)>& onRecord,
                          const std::function<void(int)>& onProgress,
                          std::size_t maxRecordLength = kMaxRecordLength,
                          const BufferSupply& supply = {});

}  // namespace velmora
