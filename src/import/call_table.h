#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "import/call_row.h"
#include "platform/date_time.h"
#include "platform/system_formats.h"

namespace velmora {

// The engine's types stay out of this header, so that the GUI, which shows the call table,
// never sees them.
struct FieldDef;
struct IndexDef;
class RowPlan;
class Table;

/// The call table of a call database: a dBASE table with the stored call columns and the
/// index "Ind" on `In_Num`. Closed, open for reading (shown in the grid) or, while a command
/// adds rows, open for writing.
class CallTable final : public CallRowSink {
public:
    enum class Mode { Closed, Reading, Writing };

    /// `formats` and `today` as the engine's Table takes them.
    CallTable(const SystemFormats& formats, TodayFn today);
    ~CallTable() override;

    /// The stored columns in table order: Date, Time, Dlit, In_Num, ..., Prop_2, Calc.
    static const std::vector<FieldDef>& fields();
    /// The index "Ind" on In_Num, not unique.
    static const std::vector<IndexDef>& indexes();

    /// The formats dates are shown and filtered with; only while the table is closed.
    void setFormats(const SystemFormats& formats);

    /// Creates an empty table at `path` (replacing one there, and the old one's journal) and
    /// opens it for writing.
    void create(const std::string& path);
    /// Opens the existing table at `path` for writing; new rows go after its rows. An index
    /// that is not the call table's own (missing, damaged, or another "Ind") is built anew
    /// first, an interrupted run's journal is settled (settleJournal), and temporary files a
    /// killed run left beside the table are removed.
    void openForWriting(const std::string& path);
    /// Opens the table at `path` read-only.
    void openForReading(const std::string& path);
    /// The open table's rows are made safe and it is opened again read-only.
    void backToReading();
    /// Switches the record filter off, writes out appended rows and closes the table.
    void close();
    /// Closes without writing what is pending, after a failure that is being reported.
    void discard();
    /// Makes the appended rows and then the index safe on the disk.
    void flush();
    /// Makes the appended rows safe on the disk; the index waits for flush().
    void flushRows();

    /// Appends one call: texts cut to their columns' widths, `Calc` empty. A row the table
    /// refuses is an EngineError: an import never counts a call it did not store.
    void append(const CallRow& row) override;

    Mode mode() const;
    bool isOpen() const { return mode() != Mode::Closed; }
    const std::string& path() const;
    /// Rows shown: the live records, through the record filter while it is on.
    std::int64_t rowCount() const;
    /// Records in the table, deleted ones and rows not yet written out included.
    std::int64_t recordCount() const;
    /// Records written to the file; only the rows after them can still be lost.
    std::int64_t writtenRecordCount() const;
    /// The number of the open table's column called `name` (a stored field or a looked-up
    /// column); -1 when it has none or no table is open.
    int column(std::string_view name) const;
    /// What the grid shows in `column` of the visible row `row` (0-based): the trimmed cp1251
    /// text, a date in the short date format, a looked-up value.
    std::string displayText(std::size_t row, int column) const;
    /// The table itself, for the grid, the filters and the commands that walk it.
    Table& table() { return *m_table; }
    const Table& table() const { return *m_table; }

private:
    // Finds the call columns among the open table's fields (a table chosen to be added to
    // may come from elsewhere: a missing column is an error before any row is written).
    void mapFields();
    void mapFieldsOrClose();

    TodayFn m_today;
    std::unique_ptr<Table> m_table;
    /// The table's field of each call column, in CallColumn order.
    std::vector<int> m_fieldOf;
    /// How append() lays a call row into the open table's records.
    std::unique_ptr<RowPlan> m_rowPlan;
};

}  // namespace velmora
