#include "import/log_import.h"

#include <deque>
#include <optional>
#include <system_error>
#include <thread>

#include "import/batch_queue.h"
#include "import/log_blocks.h"

namespace velmora {
namespace {

// Batches in flight between the two threads: enough that neither waits for the other while
// both are busy, few enough that the memory does not grow with the log.
constexpr std::size_t kBatchesInFlight = 4;

// Between the parser and the table: opens the table at the first row and remembers where the
// record of each row begins until the row is written to the file, which is as far back as a
// failed write can reach.
class TrackingSink final : public CallRowSink {
public:
    TrackingSink(CallTable& table, const std::function<void()>& openTable,
                 const std::int64_t& recordStart)
        : m_table(table), m_openTable(openTable), m_recordStart(recordStart) {
        if (!m_openTable) start();
    }

    void append(const CallRow& row) override {
        if (!m_started) {
            m_openTable();
            start();
        }
        m_unwritten.push_back(m_recordStart);
        m_table.append(row);
        const std::int64_t written = m_table.writtenRecordCount() - m_before;
        while (m_firstUnwritten < written && !m_unwritten.empty()) {
            m_unwritten.pop_front();
            ++m_firstUnwritten;
        }
    }

    /// Rows of this import in the table: after a failed write, fewer than were appended.
    std::int64_t rowsStored() const {
        return m_started && m_table.isOpen() ? m_table.recordCount() - m_before : 0;
    }

    /// Where the record of the first row the table lost begins, when it lost one.
    std::optional<std::int64_t> firstLost() const {
        const std::int64_t lost = rowsStored() - m_firstUnwritten;
        if (lost < 0 || lost >= static_cast<std::int64_t>(m_unwritten.size())) return std::nullopt;
        return m_unwritten[static_cast<std::size_t>(lost)];
    }

private:
    void start() {
        m_before = m_table.recordCount();
        m_started = true;
    }

    CallTable& m_table;
    const std::function<void()>& m_openTable;
    const std::int64_t& m_recordStart;
    bool m_started = false;
    std::int64_t m_before = 0;
    /// Record starts of the rows from m_firstUnwritten on (counted from this import's first).
    std::deque<std::int64_t> m_unwritten;
    std::int64_t m_firstUnwritten = 0;
};

// The parsing side: splits the log and parses its records into batches, handing each full
// one over for the next empty one (null: the appending side stopped). The last batch carries
// how the parsing ended.
struct ParseJob {
    const File& log;
    std::int64_t size;
    std::int64_t startOffset;
    RecordParser& parser;
    char timeSeparator;
    std::size_t maxRecordLength;
};

struct Stopped {};

template <typename HandOver>
void parseLog(ParseJob job, LogBlocks& blocks, RowBatch* batch, HandOver handOver) {
    std::int64_t recordStart = job.startOffset;
    ParseEnd end;
    try {
        end.split = splitRecords(
            job.log, job.size, job.startOffset,
            [&](std::string_view record) {
                batch->setRecord(record, recordStart);
                job.parser.parse(record, job.timeSeparator, *batch);
                recordStart += static_cast<std::int64_t>(record.size()) + 2;
                if (!batch->full()) return;
                batch->timeSeparator = job.timeSeparator;
                batch = handOver(batch);
                if (!batch) throw Stopped{};
                batch->hold(blocks.current());
            },
            [&](int percent) { batch->addProgress(percent, recordStart); }, job.maxRecordLength,
            [&](std::size_t capacity, std::string_view carry) {
                char* block = blocks.next(capacity, carry);
                batch->hold(blocks.current());
                return block;
            });
    } catch (const Stopped&) {
        return;
    } catch (...) {
        end.error = std::current_exception();
        end.errorRecordStart = recordStart;
    }
    batch->timeSeparator = job.timeSeparator;
    batch->end = std::move(end);
    handOver(batch);
}

// The appending side: appends the rows of each batch in order and says when it stopped, on
// an error or after the last batch.
class BatchAppender {
public:
    BatchAppender(CallTable& table, const ImportHooks& hooks, char& timeSeparator,
                  std::int64_t startOffset)
        : m_recordStart(startOffset),
          m_sink(table, hooks.openTable, m_recordStart),
          m_onProgress(hooks.onProgress),
          m_timeSeparator(timeSeparator) {}

    /// Appends the batch; false when nothing more is to be appended.
    bool take(const RowBatch& batch) {
        try {
            const auto& progress = batch.progress();
            std::size_t p = 0;
            for (std::size_t i = 0; i <= batch.size(); ++i) {
                for (; p < progress.size() && progress[p].row == i; ++p) report(progress[p]);
                if (i == batch.size()) break;
                m_recordStart = batch.recordStart(i);
                m_sink.append(batch.row(i));
            }
        } catch (...) {
            m_end.error = std::current_exception();
            m_end.nextOffset = m_recordStart;  // the record being handled when it failed
            return false;
        }
        m_timeSeparator = batch.timeSeparator;
        if (!batch.end) return true;
        const ParseEnd& end = *batch.end;
        m_end.formatErrorCaption = end.split.formatErrorCaption;
        if (end.error) {
            m_end.error = end.error;
            m_end.nextOffset = end.errorRecordStart;
        } else {
            m_end.nextOffset = end.split.nextOffset;
            m_parsedAll = true;
        }
        return false;
    }

    /// Whether every record was parsed without an error (the log may still have ended in a
    /// format error).
    bool parsedAll() const { return m_parsedAll; }

    ImportEnd finish() {
        if (const auto lost = m_sink.firstLost()) m_end.nextOffset = *lost;
        m_end.rowsAdded = m_sink.rowsStored();
        return std::move(m_end);
    }

    /// An error after the last batch: the rows it lost are found by finish().
    void failed(std::exception_ptr error) { m_end.error = std::move(error); }

private:
    void report(const RowBatch::Progress& progress) {
        m_recordStart = progress.recordStart;
        if (m_onProgress) m_onProgress(progress.percent);
    }

    std::int64_t m_recordStart;
    TrackingSink m_sink;
    const std::function<void(int)>& m_onProgress;
    char& m_timeSeparator;
    ImportEnd m_end;
    bool m_parsedAll = false;
};

// Parses on a thread of its own while this one appends, the batches between them in a
// queue. False, with nothing done, when no thread can be had.
bool importOnTwoThreads(const ParseJob& job, BatchAppender& appender) {
    LogBlocks blocks;  // outlives the batches that hold them
    BatchQueue queue(kBatchesInFlight);
    RowBatch* first = queue.takeEmpty();
    std::thread parser;
    try {
        parser = std::thread([&queue, &blocks, job, first] {
            parseLog(job, blocks, first, [&queue](RowBatch* full) {
                queue.pushFull(full);
                return queue.takeEmpty();
            });
        });
    } catch (const std::system_error&) {
        return false;
    }
    // However this side ends, the parsing side is stopped and waited for.
    struct Joiner {
        BatchQueue& queue;
        std::thread& thread;
        ~Joiner() {
            queue.stop();
            thread.join();
        }
    } joiner{queue, parser};
    for (;;) {
        RowBatch* batch = queue.takeFull();
        const bool more = appender.take(*batch);
        queue.giveBack(batch);
        if (!more) break;
    }
    return true;
}

}  // namespace

ImportEnd importLog(const File& log, std::int64_t size, std::int64_t startOffset,
                    RecordParser& parser, char& timeSeparator, CallTable& table,
                    const ImportHooks& hooks) {
    BatchAppender appender(table, hooks, timeSeparator, startOffset);
    const ParseJob job{log, size, startOffset, parser, timeSeparator, hooks.maxRecordLength};
    if (!importOnTwoThreads(job, appender)) {
        // The same steps one after another: each batch is appended as soon as it is full.
        LogBlocks blocks;
        RowBatch batch;
        parseLog(job, blocks, &batch, [&appender](RowBatch* full) {
            const bool more = appender.take(*full);
            full->clear();
            return more ? full : nullptr;
        });
    }
    if (appender.parsedAll()) {
        // The rows go to the disk here, so that a write that fails now is still counted
        // against the records they came from.
        try {
            table.flushRows();
        } catch (...) {
            appender.failed(std::current_exception());
        }
    }
    return appender.finish();
}

}  // namespace velmora
