#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "import/call_row.h"
#include "import/record_splitter.h"

namespace velmora {

/// How the parsing of a log ended, carried by the last batch of its rows.
struct ParseEnd {
    SplitOutcome split;
    /// What ended the parsing early (a conversion error, a failed read), empty otherwise.
    std::exception_ptr error;
    /// Where the record being parsed when `error` came begins.
    std::int64_t errorRecordStart = 0;
};

/// Parsed call rows, as the thread that parses a log hands them to the one that appends them:
/// each row with where its record begins, and the progress reached before it. Texts that are
/// pieces of the record point into the block of the log it was read into, which the batch
/// holds; the others are copied.
class RowBatch final : public CallRowSink {
public:
    /// Rows, and bytes of the texts it copied, a batch takes before it is handed on.
    static constexpr std::size_t kCapacity = 4096;
    static constexpr std::size_t kTextCapacity = 1 << 20;

    RowBatch();
    ~RowBatch() override;

    /// Empties the batch, keeping its memory.
    void clear();
    /// Keeps `block` alive until the batch is cleared: rows appended from now on may point
    /// into it.
    void hold(const std::shared_ptr<const char>& block) {
        if (block && (m_blocks.empty() || m_blocks.back() != block)) m_blocks.push_back(block);
    }
    /// The record the rows appended from now on come from, and where it begins in the log;
    /// `record` lies in the block held last.
    void setRecord(std::string_view record, std::int64_t offset) {
        m_record = record;
        m_recordStart = offset;
    }
    /// Takes the row, copying the texts that do not lie in its record.
    void append(const CallRow& row) override;
    /// Progress in percent, reached before the next row, as the log was split up to the
    /// record beginning at `recordStart`.
    void addProgress(int percent, std::int64_t recordStart) {
        m_progress.push_back({m_rows.size(), percent, recordStart});
    }
    bool full() const { return m_rows.size() >= kCapacity || m_textBytes >= kTextCapacity; }

    std::size_t size() const { return m_rows.size(); }
    /// Row `i`; its texts point into the batch.
    const CallRow& row(std::size_t i) const { return m_rows[i].row; }
    std::int64_t recordStart(std::size_t i) const { return m_rows[i].recordStart; }
    /// A progress value reached before row `row` (size() when after the last row).
    struct Progress {
        std::size_t row;
        int percent;
        std::int64_t recordStart;
    };
    /// The progress values in the order they came.
    const std::vector<Progress>& progress() const { return m_progress; }

    /// The time separator as parsing left it after the batch's last record.
    char timeSeparator = ':';
    /// Set on the last batch of a log.
    std::optional<ParseEnd> end;

private:
    struct Row {
        Row(std::int64_t start, const CallRow& parsed) : recordStart(start), row(parsed) {}
        std::int64_t recordStart;
        CallRow row;
    };
    // Texts are copied into chunks that never move, so the rows' views stay valid.
    struct Chunk {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };

    std::string_view copy(std::string_view text);

    std::vector<Row> m_rows;
    std::vector<Chunk> m_chunks;
    std::size_t m_chunk = 0;  ///< the chunk being filled
    std::size_t m_used = 0;   ///< its bytes taken
    std::size_t m_textBytes = 0;
    std::vector<Progress> m_progress;
    std::vector<std::shared_ptr<const char>> m_blocks;
    std::string_view m_record;
    std::int64_t m_recordStart = 0;
};

}  // namespace velmora
