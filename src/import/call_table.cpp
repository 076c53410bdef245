#include "import/call_table.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/dbase/dbf_file.h"
#include "platform/dbase/dbf_header.h"
#include "platform/error.h"

namespace velmora {
namespace {

// The parser's column of each stored field in table order (Cost comes before Dir here).
constexpr std::array<CallColumn, 12> kTableOrder = {
    CallColumn::Date,     CallColumn::Time,      CallColumn::Dlit,      CallColumn::In_Num,
    CallColumn::Ext_Line, CallColumn::Phone_Num, CallColumn::Bill_Code, CallColumn::Cost,
    CallColumn::Dir,      CallColumn::Place,     CallColumn::Prop_1,    CallColumn::Prop_2,
};

void putDate(char* out, const std::optional<Date>& date) {
    if (!date) {
        std::memset(out, ' ', 8);
        return;
    }
    int y = date->year, m = date->month, d = date->day;
    for (int i = 3; i >= 0; --i, y /= 10) out[i] = static_cast<char>('0' + y % 10);
    out[4] = static_cast<char>('0' + m / 10);
    out[5] = static_cast<char>('0' + m % 10);
    out[6] = static_cast<char>('0' + d / 10);
    out[7] = static_cast<char>('0' + d % 10);
}

}  // namespace

CallTable::CallTable() = default;
CallTable::~CallTable() {
    try {
        close();
    } catch (const Error&) {
        // nothing more can be done for a table whose last write failed while shutting down
    }
}

const std::vector<FieldDef>& CallTable::fields() {
    static const std::vector<FieldDef> defs = {
        FieldDef::date("Date"),
        FieldDef::character("Time", 11),
        FieldDef::character("Dlit", 11),
        FieldDef::character("In_Num", 20),
        FieldDef::character("Ext_Line", 20),
        FieldDef::character("Phone_Num", 40),
        FieldDef::character("Bill_Code", 20),
        FieldDef::character("Cost", 20),
        FieldDef::character("Dir", 20),
        FieldDef::character("Place", 20),
        FieldDef::character("Prop_1", 20),
        FieldDef::character("Prop_2", 20),
        FieldDef::character("Calc", 20),
    };
    return defs;
}

const std::vector<IndexDef>& CallTable::indexes() {
    static const std::vector<IndexDef> defs = {{"Ind", "In_Num", false}};
    return defs;
}

void CallTable::create(const std::string& path) {
    close();
    DbfFile::create(path, dbf::newHeader(fields(), path));
    open(path, false);
}

void CallTable::openForWriting(const std::string& path) {
    close();
    open(path, false);
}

void CallTable::openForReading(const std::string& path) {
    close();
    open(path, true);
}

void CallTable::reopenForWriting() {
    const std::string path = m_path;
    close();
    open(path, false);
}

void CallTable::backToReading() {
    const std::string path = m_path;
    close();
    open(path, true);
}

void CallTable::open(const std::string& path, bool readOnly) {
    auto file = std::make_unique<DbfFile>();
    file->open(path, !readOnly);
    m_record.assign(file->header().recordLength, ' ');
    m_table = std::move(file);
    m_path = path;
    m_mode = readOnly ? Mode::Reading : Mode::Writing;
}

void CallTable::close() {
    if (!m_table) return;
    auto file = std::move(m_table);
    m_mode = Mode::Closed;
    file->close();
}

void CallTable::flush() {
    if (m_table && m_mode == Mode::Writing) m_table->flush();
}

void CallTable::append(const CallRow& row) {
    if (m_mode != Mode::Writing)
        throw EngineError("Таблица " + m_path + " открыта только для чтения");
    const auto& layout = m_table->header().fields;
    char* out = m_record.data();
    out[0] = dbf::kLive;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        char* field = out + layout[i].offset;
        const auto width = static_cast<std::size_t>(layout[i].def.length);
        if (i >= kTableOrder.size()) {
            std::memset(field, ' ', width);  // Calc is never written
        } else if (kTableOrder[i] == CallColumn::Date) {
            putDate(field, row.date);
        } else {
            const std::string_view text = row.text(kTableOrder[i]);
            const std::size_t n = std::min(text.size(), width);
            std::memcpy(field, text.data(), n);
            std::memset(field + n, ' ', width - n);
        }
    }
    m_table->append(out);
}

std::int64_t CallTable::rowCount() const { return m_table ? m_table->recordCount() : 0; }

std::string_view CallTable::fieldText(std::uint32_t number, std::size_t field) const {
    const auto& layout = m_table->header().fields[field];
    std::string_view text(m_table->record(number) + layout.offset,
                          static_cast<std::size_t>(layout.def.length));
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace velmora
