#include "import/record_splitter.h"

#include <vector>

namespace velmora {
namespace {

constexpr std::size_t kBlock = 1 << 20;

// Which first byte of a line end was seen at the end of the scanned data.
enum class Pending { None, Cr, Lf };

std::string captionForReadFailure(Pending pending) {
    switch (pending) {
        case Pending::Cr:
            return "Ошибка4";
        case Pending::Lf:
            return "Ошибка";
        case Pending::None:
            break;
    }
    return "Ошибка2";
}

}  // namespace

SplitOutcome splitRecords(const File& log, std::int64_t size, std::int64_t startOffset,
                          const std::function<void(std::string_view)>& onRecord,
                          const std::function<void(int)>& onProgress, std::size_t maxRecordLength) {
    SplitOutcome out;
    out.nextOffset = startOffset;
    // buffer holds the bytes from the start of the current record (bufStart in the file) on.
    std::vector<char> buffer;
    std::int64_t bufStart = startOffset;
    std::int64_t readPos = startOffset;
    std::size_t scan = 0;  // index into buffer of the next byte to look at
    Pending pending = Pending::None;
    int lastProgress = -1;

    while (readPos < size) {
        // Drop the records already handed over, then append the next block.
        const auto consumed = static_cast<std::size_t>(out.nextOffset - bufStart);
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(consumed));
        scan -= consumed;
        bufStart = out.nextOffset;
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::int64_t>(kBlock, size - readPos));
        const std::size_t old = buffer.size();
        buffer.resize(old + want);
        const std::size_t got = log.readAt(buffer.data() + old, want, readPos);
        if (log.error() != 0) {
            out.formatErrorCaption = captionForReadFailure(pending);
            return out;
        }
        buffer.resize(old + got);
        if (got == 0) break;  // the file became shorter than it was: stop at its end
        readPos += static_cast<std::int64_t>(got);

        for (; scan < buffer.size(); ++scan) {
            const char c = buffer[scan];
            if (pending == Pending::None) {
                if (c == '\r')
                    pending = Pending::Cr;
                else if (c == '\n')
                    pending = Pending::Lf;
                continue;
            }
            if ((pending == Pending::Cr && c != '\n') || (pending == Pending::Lf && c != '\r')) {
                out.formatErrorCaption = "Ошибка4";
                return out;
            }
            pending = Pending::None;
            const std::int64_t lineEnd = bufStart + static_cast<std::int64_t>(scan);
            const int progress = static_cast<int>(lineEnd * 100 / size);
            if (progress != lastProgress) {
                lastProgress = progress;
                onProgress(progress);
            }
            const std::size_t recordBegin = static_cast<std::size_t>(out.nextOffset - bufStart);
            const std::size_t length = scan - 1 - recordBegin;
            if (length > maxRecordLength) {
                out.formatErrorCaption = "Ошибка2";
                return out;
            }
            onRecord(std::string_view(buffer.data() + recordBegin, length));
            out.nextOffset = lineEnd + 1;
        }
        // A record still without its line end is not kept growing past the limit.
        const std::size_t unfinished = buffer.size() -
                                       static_cast<std::size_t>(out.nextOffset - bufStart) -
                                       (pending == Pending::None ? 0 : 1);
        if (unfinished > maxRecordLength) {
            out.formatErrorCaption = "Ошибка2";
            return out;
        }
    }
    return out;
}

}  // namespace velmora
