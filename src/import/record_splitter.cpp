#include "import/record_splitter.h"

#include <algorithm>
#include <cstring>
#include <memory>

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
                          const std::function<void(int)>& onProgress, std::size_t maxRecordLength,
                          const BufferSupply& supply) {
    SplitOutcome out;
    out.nextOffset = startOffset;
    // buffer holds the bytes from the start of the current record (bufStart in the file) on;
    // its bytes past `filled` are never read, so they are never cleared either. It is the
    // splitter's own (`own`) unless the caller supplies it.
    std::unique_ptr<char[]> own;
    char* buffer = nullptr;
    std::size_t capacity = 0;
    std::size_t filled = 0;
    std::int64_t bufStart = startOffset;
    std::int64_t readPos = startOffset;
    std::size_t scan = 0;  // index into buffer of the next byte to look at
    Pending pending = Pending::None;
    int lastProgress = -1;

    while (readPos < size) {
        // Drop the records already handed over, then append the next block.
        const auto consumed = static_cast<std::size_t>(out.nextOffset - bufStart);
        const std::size_t carry = filled - consumed;
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::int64_t>(kBlock, size - readPos));
        if (supply) {
            buffer = supply(carry + want, carry > 0 ? std::string_view(buffer + consumed, carry)
                                                    : std::string_view());
        } else {
            if (consumed > 0) std::memmove(buffer, buffer + consumed, carry);
            if (carry + want > capacity) {
                capacity = std::max(carry + want, 2 * capacity);
                auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
                if (carry > 0) std::memcpy(bigger.get(), buffer, carry);
                own = std::move(bigger);
                buffer = own.get();
            }
        }
        filled = carry;
        scan -= consumed;
        bufStart = out.nextOffset;
        const std::size_t got = log.readAt(buffer + filled, want, readPos);
        if (log.error() != 0) {
            out.formatErrorCaption = captionForReadFailure(pending);
            return out;
        }
        if (got == 0) break;  // the file became shorter than it was: stop at its end
        filled += got;
        readPos += static_cast<std::int64_t>(got);

        const char* data = buffer;
        while (scan < filled) {
            if (pending == Pending::None) {
                // The first CR or LF on: the LF is found first, then a CR before it.
                const char* from = data + scan;
                const auto* lf = static_cast<const char*>(std::memchr(from, '\n', filled - scan));
                const char* upTo = lf ? lf : data + filled;
                const auto* cr = static_cast<const char*>(std::memchr(from, '\r', upTo - from));
                const char* end = cr ? cr : lf;
                if (!end) {
                    scan = filled;
                    break;
                }
                pending = *end == '\r' ? Pending::Cr : Pending::Lf;
                scan = static_cast<std::size_t>(end - data) + 1;
                continue;
            }
            const char c = data[scan];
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
            onRecord(std::string_view(data + recordBegin, length));
            out.nextOffset = lineEnd + 1;
            ++scan;
        }
        // A record still without its line end is not kept growing past the limit.
        const std::size_t unfinished = filled -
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
