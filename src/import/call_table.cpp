/*
 * Wraps the engine's Table as the call table: field and index definitions derived from
 * kCallColumns, opening by create, for writing or for reading, and appending parsed calls through
 * a RowPlan. Every open path ends in mapFieldsOrClose, which looks up each call column's field and
 * builds the plan, and discards the table if a column is missing. close and discard both drop the
 * field map and the plan, so append refuses rows until the next successful open.
 */
#include "import/call_table.h"

#include <filesystem>
#include <span>

#include "dbase/field_def.h"
#include "dbase/index_def.h"
#include "dbase/row_plan.h"
#include "dbase/table.h"
#include "import/companion_file.h"
#include "import/update_journal.h"
#include "platform/codepage.h"
#include "platform/error.h"

namespace velmora {

CallTable::CallTable(const SystemFormats& formats, TodayFn today)
    : m_today(std::move(today)), m_table(std::make_unique<Table>(formats, m_today)) {}

CallTable::~CallTable() {
    // A destructor must not throw, so a failure of the final write is swallowed here.
    try {
        close();
    } catch (...) {
        // nothing more can be done for a table whose last write failed while shutting down
    }
}

const std::vector<FieldDef>& CallTable::fields() {
    // Built once. Each column with a stored field goes to its field position, so Calc, fifth in
    // kCallColumns but with field 12, ends up last. The two columns with field -1 are skipped.
    static const std::vector<FieldDef> defs = [] {
        std::vector<FieldDef> f(kCallTableFields);
        for (const CallColumnDef& c : kCallColumns) {
            if (c.field < 0) continue;
            const std::string name(c.name);
            f[static_cast<std::size_t>(c.field)] =
                c.date ? FieldDef::date(name) : FieldDef::character(name, c.width);
        }
        return f;
    }();
    return defs;
}

const std::vector<IndexDef>& CallTable::indexes() {
    static const std::vector<IndexDef> defs = {{"Ind", "In_Num", false}};
    return defs;
}

void CallTable::setFormats(const SystemFormats& formats) {
    if (isOpen()) throw EngineError("Формат даты нельзя менять у открытой таблицы");
    // The Table is rebuilt to take the new formats, which is why an open table is refused above.
    m_table = std::make_unique<Table>(formats, m_today);
}

void CallTable::create(const std::string& path) {
    close();
    // A journal of the table being replaced must never be applied to the new one.
    endJournal(path);
    m_table->create(path, fields(), indexes());
    mapFieldsOrClose();
}

void CallTable::openForWriting(const std::string& path) {
    close();
    m_table->open(path, OpenMode::Writable);
    try {
        m_table->ensureIndexes(indexes());
        settleJournal(*m_table);
    } catch (...) {
        // If the index or journal step fails, the table is discarded instead of closed, so nothing
        // pending is written before the error propagates.
        m_table->discard();
        throw;
    }
    std::error_code ignored;  // half-written replacements of a killed run
    std::filesystem::remove(companionPath(path) + ".tmp", ignored);
    std::filesystem::remove(journalPath(path) + ".tmp", ignored);
    mapFieldsOrClose();
}

void CallTable::openForReading(const std::string& path) {
    close();
    m_table->open(path, OpenMode::ReadOnly);
    mapFieldsOrClose();
}

void CallTable::mapFieldsOrClose() {
    try {
        mapFields();
    } catch (...) {
        m_table->discard();
        m_fieldOf.clear();
        m_rowPlan.reset();
        throw;
    }
}

void CallTable::mapFields() {
    m_fieldOf.clear();
    m_rowPlan.reset();
    for (std::size_t c = 0; c < callColumnCount; ++c)
        m_fieldOf.push_back(m_table->field(callColumnName(static_cast<CallColumn>(c))));
    // A row's date, then its other columns as texts, as CallRow holds them.
    const std::span<const int> fields(m_fieldOf);
    // m_fieldOf starts with the Date column's field, so first(1) is the single date field and
    // subspan(1) holds the eleven text fields. This matches append, which passes texts.subspan(1)
    // and the one date.
    m_rowPlan = std::make_unique<RowPlan>(m_table->rowPlan(fields.subspan(1), fields.first(1)));
}

void CallTable::backToReading() { m_table->reopen(OpenMode::ReadOnly); }

void CallTable::close() {
    // The map and plan are dropped before the table closes, so append keeps refusing rows even if
    // the close below throws.
    m_table->setFiltered(false);
    m_fieldOf.clear();
    m_rowPlan.reset();
    if (m_table->isOpen()) m_table->close();
}

void CallTable::discard() {
    m_table->setFiltered(false);
    m_fieldOf.clear();
    m_rowPlan.reset();
    m_table->discard();
}

void CallTable::flush() {
    if (mode() == Mode::Writing) m_table->flush();
}

void CallTable::flushRows() {
    if (mode() == Mode::Writing) m_table->flushRows();
}

void CallTable::append(const CallRow& row) {
    if (!m_rowPlan) throw EngineError("Таблица " + path() + " не открыта");
    // The empty Date text slot is skipped, matching the plan's eleven text fields.
    if (!m_table->appendRow(*m_rowPlan, std::span(row.texts).subspan(1), {&row.date, 1})) {
        throw EngineError("Таблица " + path() + " не приняла звонок с внутренним номером " +
                          cp1251ToUtf8(row.text(CallColumn::In_Num)) +
                          ": её индекс не допускает повторов");
    }
}

CallTable::Mode CallTable::mode() const {
    // A read-only open table is in Reading mode; any other open table is in Writing mode.
    if (!m_table->isOpen()) return Mode::Closed;
    return m_table->isReadOnly() ? Mode::Reading : Mode::Writing;
}

const std::string& CallTable::path() const { return m_table->path(); }

int CallTable::column(std::string_view name) const {
    return m_table->isOpen() ? m_table->column(name) : -1;
}

std::string CallTable::displayText(std::size_t row, int column) const {
    return m_table->text(m_table->recordAt(row), column);
}

std::int64_t CallTable::recordCount() const {
    return m_table->isOpen() ? static_cast<std::int64_t>(m_table->recordCount()) : 0;
}

std::int64_t CallTable::writtenRecordCount() const {
    return m_table->isOpen() ? static_cast<std::int64_t>(m_table->writtenRecordCount()) : 0;
}

std::int64_t CallTable::rowCount() const {
    return m_table->isOpen() ? static_cast<std::int64_t>(m_table->rowCount()) : 0;
}

}  // namespace velmora
