#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/call_columns.h"
#include "platform/date_time.h"

namespace velmora {

/// One parsed call: the date and the other eleven columns as texts, not yet cut to the call
/// table's widths. The texts point into the record, the template or the parser's buffers, so
/// they are valid only while the sink handles the row.
struct CallRow {
    std::optional<Date> date;
    /// Indexed by CallColumn; the `Date` entry stays empty (the date is in `date`).
    std::array<std::string_view, callColumnCount> texts{};

    /// The text of one column.
    std::string_view text(CallColumn column) const {
        return texts[static_cast<std::size_t>(column)];
    }
};

/// Receives the rows the record parser makes; the call table appends them.
class CallRowSink {
public:
    virtual ~CallRowSink() = default;
    /// Takes one row; its texts are valid only during the call.
    virtual void append(const CallRow& row) = 0;
};

/// A call row that owns copies of its texts.
struct StoredCallRow {
    std::optional<Date> date;
    std::array<std::string, callColumnCount> texts{};

    StoredCallRow() = default;
    /// Copies the row's date and texts.
    explicit StoredCallRow(const CallRow& row);
    /// The text of one column.
    const std::string& text(CallColumn column) const {
        return texts[static_cast<std::size_t>(column)];
    }
};

/// A sink that keeps a copy of every row in memory.
class CallRowCollector : public CallRowSink {
public:
    void append(const CallRow& row) override { m_rows.emplace_back(row); }
    /// The rows appended so far, in order.
    const std::vector<StoredCallRow>& rows() const { return m_rows; }

private:
    std::vector<StoredCallRow> m_rows;
};

}  // namespace velmora
