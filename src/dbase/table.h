#pragma once

// The data engine's table: one dBASE III/IV file (".dbf") with its production index (".mdx"),
// as call tables, substitution tables, Codes.dbf and Indexes.dbf are stored.
//
//   Table calls(formats, &today);                           // SystemFormats, today's date
//   calls.create(path, {FieldDef::date("Date"), FieldDef::character("In_Num", 20), ...},
//                {{"Ind", "In_Num", false}});               // replaces; now open for writing
//   calls.append();                                         // a blank row
//   calls.setDate(calls.field("Date"), Date{2003, 3, 1});
//   calls.setText(calls.field("In_Num"), "101");            // cut to the field's width
//   calls.post();                                           // false: a unique tag refused it
//   RowPlan plan = calls.rowPlan(textFields, dateFields);   // a long run of appends:
//   calls.appendRow(plan, texts, dates);                    // the same row in one step
//   calls.reopen(OpenMode::ReadOnly);                       // "back to reading"
//
//   calls.setFilter("(Date>='01.03.2003')and(Date<='31.03.2003')");  // EngineError if bad
//   calls.setFilterRecord([&](const Table& t, std::uint32_t rec) { return ...; });
//   calls.setFiltered(true);                                // the filter applies from now on
//   std::size_t shown = calls.rowCount();                   // rows through the filter
//   std::string num = calls.text(calls.recordAt(row), column);  // what a grid cell shows
//   for (std::uint32_t rec : calls.rows()) { ... calls.edit(rec); ...; calls.post(); }
//
//   calls.setLookup({"Calc", "In_Num", &slotTable, "Keys", "Values", 20});  // looked-up column
//   calls.close();                                          // writes pending rows and index
//
// Records are numbered from 1 in file order; rows are the visible records, numbered from 0,
// always in file order (an index never sets the order). Texts are cp1251 bytes with the
// trailing blanks cut. Errors (a missing or damaged file, a failed write, a bad filter) are
// EngineError with a message naming the file or the expression; nothing is written to a file
// that is refused. The filter syntax and how values compare are FilterExpr's (filter_expr.h).
//
// Written rows are kept in memory and written in large blocks; the header's record count is
// made true after each block, on flush() and on close(). The index is kept current in memory
// on every append and edit (a unique tag refuses a duplicate key) and its file is rewritten
// on flush(), reopen() and close(). A table's filter settings and looked-up columns outlast
// close() and open(), as the properties of a table component do.
//
// What other programs read is never ahead of the disk: before the first change that puts the
// rows ahead of the index file, the header's index flag (byte 28) is cleared and synced; a
// flush() syncs the rows, then writes the index, and only then sets the flag again. A run
// that stops in between leaves a table without a claimed index; the next session that
// writes to it takes the index file left beside it and rebuilds its entries.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dbase/field_def.h"
#include "dbase/index_def.h"
#include "dbase/row_list.h"
#include "dbase/row_plan.h"
#include "platform/date_time.h"
#include "platform/system_formats.h"

namespace velmora {

class Table;

/// How a table is opened.
enum class OpenMode { ReadOnly, Writable };

/// A column whose value is looked up in another table: the `result` field of the first
/// record (in record order) of `table` whose `lookupKey` field equals this table's `keyField`
/// as text; blank when there is none, or while `table` is closed.
struct LookupColumn {
    /// The column's name; a stored field of the same name is shown through the lookup.
    std::string name;
    std::string keyField;
    /// Not owned; must outlive the lookup (it may be closed and reopened meanwhile).
    const Table* table = nullptr;
    std::string lookupKey;
    std::string result;
    /// The value is cut to this many bytes; 0 keeps it whole.
    int width = 0;
};

/// Called for each record the filter considers; returns whether the record stays visible.
using FilterRecordFn = std::function<bool(const Table& table, std::uint32_t record)>;

/// A dBASE table: files, rows, filter, changes and looked-up columns.
class Table {
public:
    /// `formats` give the short date format of date texts and of dates in filter expressions;
    /// `today` the date a change writes into the headers and the century of two-digit years
    /// in filter expressions. A table that is only read may go without: creating it, opening
    /// it for writing or filtering it then throws EngineError.
    Table(SystemFormats formats, TodayFn today);
    /// Closes the table; a failure to write then is lost, so close() explicitly first.
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // --- Files ---

    /// Creates an empty table with these fields (C and D) and index tags, replacing any table
    /// of that name and its index, and leaves it open for writing.
    void create(const std::string& path, const std::vector<FieldDef>& fields,
                const std::vector<IndexDef>& indexes = {});
    /// Opens a table (closing the one open before). A table whose header count disagrees with
    /// its size opens with the whole rows it has. An index file that is missing, damaged or
    /// holds keys this engine cannot keep current is left alone; the table opens all the
    /// same, and its first change clears the header's index flag, so that other programs
    /// are not sent to an index that no longer matches the rows.
    void open(const std::string& path, OpenMode mode = OpenMode::ReadOnly);
    /// Closes and opens the same table again in the other mode (the read-only switch).
    void reopen(OpenMode mode);
    /// Writes what is pending and closes; a failed write still closes, then throws.
    void close();
    /// Closes without writing what is pending, after a failure that is being reported: the
    /// rows already written stay, and the index flag says whether the index covers them.
    void discard();
    /// A safe point: writes pending rows, makes the header count true and waits for the disk,
    /// then rewrites the index and sets the index flag.
    void flush();
    /// The first half of flush(): the rows only, on the disk; the index waits for flush().
    /// After a failed write the table holds the rows that reached the disk (recordCount()).
    void flushRows();
    /// Makes the production index hold exactly these tags, in this order, when it does not
    /// (missing, damaged, or tags of another definition): a new index file is built from the
    /// records. Open for writing only; a tag on a field that is not a text field of the table
    /// throws EngineError.
    void ensureIndexes(const std::vector<IndexDef>& indexes);

    bool isOpen() const;
    /// True while open for reading only.
    bool isReadOnly() const;
    /// The path last opened or created.
    const std::string& path() const { return m_path; }

    // --- Fields and columns ---

    /// The stored fields, in file order.
    const std::vector<FieldDef>& fields() const { return m_fieldDefs; }
    /// The field's number (0-based) by name in any letter case, or -1.
    int fieldIndex(std::string_view name) const;
    /// As fieldIndex(), but a missing field throws EngineError naming it.
    int field(std::string_view name) const;
    /// The index tags of the table.
    std::vector<IndexDef> indexes() const;

    /// Columns are the stored fields (same numbers), then the looked-up columns that do not
    /// replace a stored field.
    int columnCount() const;
    std::string columnName(int column) const;
    /// The column's number by name, or -1.
    int column(std::string_view name) const;

    // --- Records ---

    /// Records in the table, deleted ones included.
    std::uint32_t recordCount() const;
    /// Records written to the file: only the records after them can still be lost by a failed
    /// write.
    std::uint32_t writtenRecordCount() const;
    bool isDeleted(std::uint32_t record) const;
    /// What a cell shows: a text trimmed, a date in the short date format (empty when none),
    /// a looked-up column's value.
    std::string text(std::uint32_t record, int column) const;
    /// A stored field's bytes, trimmed, without copying (valid until the next change).
    std::string_view view(std::uint32_t record, int field) const;
    /// A date field's date; empty when the field holds none.
    std::optional<Date> date(std::uint32_t record, int field) const;

    // --- Rows: the visible records ---

    /// The record count through the filter: the live records, or while filtering is on those
    /// that pass the expression and then the per-row callback. Computed in one pass when
    /// first needed after opening or a change of the filter (unfiltered, the pass only looks
    /// at each record's deletion flag); kept current on append.
    std::size_t rowCount() const;
    /// The record shown in row `row`.
    std::uint32_t recordAt(std::size_t row) const;
    /// The visible records, for a walk from the first row; a copy, so edits during the walk
    /// do not move it.
    RowList rows() const;
    /// Evaluates the filter again (after edits or a change of what the callback reads).
    void refresh();

    // --- Filter ---

    /// Sets the filter expression (see FilterExpr). On an open table, malformed text or a
    /// field the table lacks throws EngineError and keeps the previous expression; on a
    /// closed one the text is checked when filtering is switched on or the table is opened
    /// with filtering on (open() then fails with that error).
    void setFilter(std::string_view expression);
    const std::string& filter() const { return m_filterText; }
    /// The filtering switch. Switching on (even when already on) applies the expression and
    /// the callback afresh.
    void setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }
    /// The per-row callback applied, while filtering is on, to records passing the expression.
    void setFilterRecord(FilterRecordFn callback);

    // --- Changes (the table must be open for writing) ---

    /// Starts a new row, all blanks.
    void append();
    /// Starts changing record `record`.
    void edit(std::uint32_t record);
    /// Sets a field of the row being appended or edited (see dbf::putText: texts are cut).
    void setText(int field, std::string_view text);
    /// Sets `count` fields of the row being appended or edited at once, `fields[i]` to
    /// `texts[i]` as setText() does; an empty text leaves its field as it is (blank in a new
    /// row). The fields are all checked before any is set.
    void setTexts(const int* fields, const std::string_view* texts, std::size_t count);
    /// Sets a date field; empty stores the empty date.
    void setDate(int field, const std::optional<Date>& date);
    /// Stores the row. Returns false, storing nothing, when a unique tag already holds its key.
    bool post();
    /// Drops the row being appended or edited.
    void cancel();
    /// The plan of a run of appendRow() calls that fill `textFields` from texts and
    /// `dateFields` from dates (no field twice); valid until the table is closed.
    RowPlan rowPlan(std::span<const int> textFields, std::span<const int> dateFields) const;
    /// Appends a row in one step, with the outcome of append(), setDate() of each date,
    /// setTexts() and post(), but writing each byte once: for a long run of appends.
    bool appendRow(const RowPlan& plan, std::span<const std::string_view> texts,
                   std::span<const std::optional<Date>> dates);
    /// Marks a record deleted: it stays in the file but no longer shows.
    void deleteRecord(std::uint32_t record);
    /// Cuts the table back to its first `count` records, dropping those after them from the
    /// file and from the index (rows an interrupted command added and must take back); a
    /// count past the records cuts nothing. A safe point like flush(): the rows, then the
    /// index, are on the disk when it returns.
    void truncate(std::uint32_t count);

    // --- Looked-up columns ---

    /// Adds a looked-up column, or replaces the one of the same name. Returns its column.
    int setLookup(LookupColumn lookup);
    /// The `resultField` text of the first live record whose `keyField` text equals `key`;
    /// empty when none matches, the table is closed or lacks one of the fields.
    std::optional<std::string> lookup(std::string_view keyField, std::string_view key,
                                      std::string_view resultField) const;

    const SystemFormats& formats() const { return m_formats; }

private:
    struct State;
    struct LookupCache;

    Date today(const std::string& path) const;
    void requireOpen() const;
    void requireWritable() const;
    void requireEditing() const;
    void requireRecord(std::uint32_t record) const;
    void requireField(int field) const;
    char* startAppend(bool blank);
    bool postAppend();
    void loadIndexTags();
    void removeLeftovers();
    bool hasIndexes(const std::vector<IndexDef>& indexes) const;
    void prepareChange();
    void markIndexBehind();
    void writeIndex();
    void compileFilter();
    void invalidateRows();
    void ensureRows() const;
    bool passes(std::uint32_t record, const char* bytes) const;
    void rebuildColumns();
    void afterWriteFailure();
    std::string lookupText(int lookup, std::uint32_t record) const;

    SystemFormats m_formats;
    TodayFn m_today;
    std::string m_path;
    std::vector<FieldDef> m_fieldDefs;
    std::unique_ptr<State> m_state;

    std::string m_filterText;
    bool m_filtered = false;
    FilterRecordFn m_filterRecord;

    std::vector<LookupColumn> m_lookups;
    /// Per stored field, the lookup shown in its place, or -1.
    std::vector<int> m_fieldLookup;
    /// The lookups that are columns of their own, after the stored fields.
    std::vector<int> m_extraColumns;
    /// Per lookup, its key field in this table, or -1.
    std::vector<int> m_lookupKeyField;
    mutable std::vector<LookupCache> m_lookupCaches;
    /// Changes whenever the rows may have changed; looked-up values cached elsewhere check it.
    std::uint64_t m_generation = 0;
};

}  // namespace velmora
