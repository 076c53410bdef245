#include "import/log_import.h"

#include <optional>
#include <vector>

namespace velmora {
namespace {

// Between the parser and the table: opens the table at the first row and remembers, for
// every row it appends, where the record it came from begins.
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
        m_rowStarts.push_back(m_recordStart);
        m_table.append(row);
    }

    /// Rows of this import in the table: after a failed write, fewer than were appended.
    std::int64_t rowsStored() const {
        return m_started && m_table.isOpen() ? m_table.recordCount() - m_before : 0;
    }

    /// Where the record of the first row the table lost begins, when it lost one.
    std::optional<std::int64_t> firstLost() const {
        const auto stored = static_cast<std::size_t>(rowsStored());
        if (stored >= m_rowStarts.size()) return std::nullopt;
        return m_rowStarts[stored];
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
    std::vector<std::int64_t> m_rowStarts;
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
