#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "import/call_row.h"
#include "platform/dbase/field_def.h"

namespace velmora {

class DbfFile;

/// The call table of a call database: a dBASE table with the stored call columns and the
/// index "Ind" on `In_Num`. Closed, open for reading (shown in the grid) or, while a command
/// adds rows, open for writing.
class CallTable final : public CallRowSink {
public:
    enum class Mode { Closed, Reading, Writing };

    CallTable();
    ~CallTable() override;

    /// The stored columns in table order: Date, Time, Dlit, In_Num, ..., Prop_2, Calc.
    static const std::vector<FieldDef>& fields();
    /// The index "Ind" on In_Num, not unique.
    static const std::vector<IndexDef>& indexes();

    /// Creates an empty table at `path` (replacing one there) and opens it for writing.
    void create(const std::string& path);
    /// Opens the existing table at `path` for writing; new rows go after its rows.
    void openForWriting(const std::string& path);
    /// Opens the table at `path` read-only.
    void openForReading(const std::string& path);
    /// The open table becomes writable.
    void reopenForWriting();
    /// The open table is closed (its rows made safe) and opened again read-only.
    void backToReading();
    /// Writes out appended rows and closes the table.
    void close();
    /// Writes out appended rows so that readers of the file see them.
    void flush();

    /// Appends one call: texts cut to their columns' widths, `Calc` empty.
    void append(const CallRow& row) override;

    Mode mode() const { return m_mode; }
    bool isOpen() const { return m_mode != Mode::Closed; }
    const std::string& path() const { return m_path; }
    /// Rows in the table (live and deleted alike, as the engine counts them).
    std::int64_t rowCount() const;
    /// The open table's file, for the grid and the filters; null when closed.
    const DbfFile* file() const { return m_table.get(); }
    /// The text of field `field` (table order) of record `number` (1-based), blanks trimmed;
    /// a date field as its YYYYMMDD bytes or empty.
    std::string_view fieldText(std::uint32_t number, std::size_t field) const;

private:
    void open(const std::string& path, bool readOnly);

    std::unique_ptr<DbfFile> m_table;
    std::string m_path;
    Mode m_mode = Mode::Closed;
    std::string m_record;
};

}  // namespace velmora
