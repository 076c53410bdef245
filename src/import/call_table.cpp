#include "import/call_table.h"

#include "dbase/field_def.h"
#include "dbase/index_def.h"
#include "dbase/table.h"
#include "platform/error.h"

namespace velmora {

CallTable::CallTable(const SystemFormats& formats, TodayFn today)
    : m_today(std::move(today)), m_table(std::make_unique<Table>(formats, m_today)) {}

CallTable::~CallTable() {
    try {
        close();
    } catch (const Error&) {
        // nothing more can be done for a table whose last write failed while shutting down
    }
}

const std::vector<FieldDef>& CallTable::fields() {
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
    m_table = std::make_unique<Table>(formats, m_today);
}

void CallTable::create(const std::string& path) {
    close();
    m_table->create(path, fields(), indexes());
    mapFields();
}

void CallTable::openForWriting(const std::string& path) {
    close();
    m_table->open(path, OpenMode::Writable);
    mapFields();
}

void CallTable::openForReading(const std::string& path) {
    close();
    m_table->open(path, OpenMode::ReadOnly);
    mapFields();
}

void CallTable::mapFields() {
    m_fieldOf.clear();
    for (std::size_t c = 0; c < callColumnCount; ++c)
        m_fieldOf.push_back(m_table->field(callColumnName(static_cast<CallColumn>(c))));
}

void CallTable::backToReading() { m_table->reopen(OpenMode::ReadOnly); }

void CallTable::close() {
    m_table->setFiltered(false);
    m_fieldOf.clear();
    if (m_table->isOpen()) m_table->close();
}

void CallTable::flush() {
    if (mode() == Mode::Writing) m_table->flush();
}

void CallTable::append(const CallRow& row) {
    m_table->append();
    m_table->setDate(m_fieldOf[0], row.date);
    for (std::size_t c = 1; c < callColumnCount; ++c) {
        const std::string_view text = row.texts[c];
        if (!text.empty()) m_table->setText(m_fieldOf[c], text);
    }
    m_table->post();
}

CallTable::Mode CallTable::mode() const {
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

std::int64_t CallTable::rowCount() const {
    return m_table->isOpen() ? static_cast<std::int64_t>(m_table->rowCount()) : 0;
}

}  // namespace velmora
