#include "import/log_import.h"

#include <deque>
#include <optional>

namespace velmora {
namespace {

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

}  // namespace

ImportEnd importLog(const File& log, std::int64_t size, std::int64_t startOffset,
                    RecordParser& parser, char& timeSeparator, CallTable& table,
                    const ImportHooks& hooks) {
    std::int64_t recordStart = startOffset;
    TrackingSink sink(table, hooks.openTable, recordStart);
    ImportEnd end;
    try {
        const SplitOutcome split = splitRecords(
            log, size, startOffset,
            [&](std::string_view record) {
                parser.parse(record, timeSeparator, sink);
                recordStart += static_cast<std::int64_t>(record.size()) + 2;
            },
            hooks.onProgress ? hooks.onProgress : [](int) {}, hooks.maxRecordLength);
        end.nextOffset = split.nextOffset;
        end.formatErrorCaption = split.formatErrorCaption;
        // The rows go to the disk here, so that a write that fails now is still counted
        // against the records they came from.
        table.flushRows();
    } catch (...) {
        end.error = std::current_exception();
        end.nextOffset = recordStart;  // the record being parsed when it failed
    }
    if (const auto lost = sink.firstLost()) end.nextOffset = *lost;
    end.rowsAdded = sink.rowsStored();
    return end;
}

}  // namespace velmora
