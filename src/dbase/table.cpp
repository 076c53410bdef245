#include "dbase/table.h"

#include <atomic>
#include <filesystem>
#include <unordered_map>

#include "dbase/dbf_file.h"
#include "dbase/field_value.h"
#include "dbase/filter_expr.h"
#include "dbase/mdx_format.h"
#include "dbase/mdx_index.h"
#include "platform/codepage.h"
#include "platform/error.h"

namespace velmora {
namespace {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

int findField(const std::vector<FieldLayout>& fields, std::string_view name) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (cp1251EqualNoCase(fields[i].def.name, name)) return static_cast<int>(i);
    }
    return -1;
}

// The tags of a new table, checked against its fields, whose indexed flags are set.
std::vector<TagDef> tagDefs(DbfHeader& header, const std::vector<IndexDef>& indexes,
                            const std::string& path) {
    std::vector<TagDef> tags;
    for (const IndexDef& def : indexes) {
        const int f = findField(header.fields, def.field);
        FieldLayout* field = f >= 0 ? &header.fields[static_cast<std::size_t>(f)] : nullptr;
        if (!field || field->def.type != FieldType::Character) {
            throw EngineError("Нельзя создать таблицу " + path + ": индекс " +
                              cp1251ToUtf8(def.name) + " не по текстовому полю этой таблицы");
        }
        field->indexed = true;
        tags.push_back({def.name, field->def.name, field->def.length, def.unique});
    }
    if (!tags.empty()) mdx::checkTags(tags, path);
    return tags;
}

// The production index beside a table: its name with the extension ".mdx", or ".MDX" when
// the whole file name is in upper case; an existing file of the other spelling is taken when
// only that one exists.
std::string indexPathFor(const std::string& tablePath) {
    std::filesystem::path p(tablePath);
    const std::string name = p.filename().string();
    bool upperName = !name.empty();
    for (char c : name) upperName = upperName && cp1251Upper(c) == c;
    const std::string preferred = p.replace_extension(upperName ? ".MDX" : ".mdx").string();
    const std::string other = p.replace_extension(upperName ? ".mdx" : ".MDX").string();
    std::error_code ec;
    if (!std::filesystem::exists(preferred, ec) && std::filesystem::exists(other, ec)) {
        return other;
    }
    return preferred;
}

// Each opening of a table has a number of its own, which the plans of its rows carry.
std::uint64_t nextOpening() {
    static std::atomic<std::uint64_t> openings{0};
    return ++openings;
}

}  // namespace

struct Table::State {
    enum class Editing { None, Append, Edit };

    DbfFile file;
    std::uint64_t opening = nextOpening();
    std::string indexPath;
    /// Opened with a writable table, or when indexes() asks; a read-only table needs none.
    MdxIndex index;
    /// Per tag of the index, the field holding its key.
    std::vector<int> tagFields;
    /// Whether the index entries have been matched to the records in this session.
    bool indexChecked = false;
    /// The header promises an index that is missing, unreadable or not of keys this engine
    /// keeps: the promise is withdrawn at the first change, since the index cannot follow it.
    bool indexLost = false;
    /// The index file lies beside a table that does not claim it: a run that stopped while
    /// the rows were ahead of it left it. Its tags are kept; its entries are rebuilt.
    bool indexStale = false;

    FilterExpr filter;
    RowList rows;
    bool rowsValid = false;
    std::optional<std::uint32_t> deletedCount;

    Editing editing = Editing::None;
    /// An edit moved a key in the index since the last safe point (see afterWriteFailure).
    bool keysRewritten = false;
    /// A copy of the record being edited.
    std::vector<char> buffer;
    std::uint32_t editRecord = 0;

    const std::vector<FieldLayout>& layouts() const { return file.header().fields; }
    /// The row being appended, in place in the file's block of appends, or edited.
    char* row() { return editing == Editing::Append ? file.openRecord() : buffer.data(); }
    std::string_view key(std::size_t tag, const char* record) const {
        const FieldLayout& f = layouts()[static_cast<std::size_t>(tagFields[tag])];
        return {record + f.offset, static_cast<std::size_t>(f.def.length)};
    }
};

struct Table::LookupCache {
    std::string keyField;
    std::string resultField;
    std::uint64_t generation = UINT64_MAX;
    bool usable = false;
    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> values;
};

Table::Table(SystemFormats formats, TodayFn today)
    : m_formats(std::move(formats)), m_today(std::move(today)) {}

Table::~Table() {
    try {
        close();
    } catch (...) {
        // Nothing can report it here; close() has released the files.
    }
}

// --- Files ---

void Table::create(const std::string& path, const std::vector<FieldDef>& fields,
                   const std::vector<IndexDef>& indexes) {
    close();
    const Date today = this->today(path);
    DbfHeader header = dbf::newHeader(fields, path);
    header.lastUpdate = today;
    const std::vector<TagDef> tags = tagDefs(header, indexes, path);
    // The table is written without the index flag, which is set only once the index file is
    // complete, so a failure never leaves a table pointing at a bad index.
    header.productionIndex = false;
    DbfFile::create(path, header);
    const std::string indexPath = indexPathFor(path);
    if (tags.empty()) {
        std::error_code ec;
        std::filesystem::remove(indexPath, ec);
    } else {
        MdxIndex::create(indexPath, std::filesystem::path(path).stem().string(), tags,
                         header.language, today);
        DbfFile file;
        file.open(path, true);
        file.setProductionIndex(true);
        file.close();
    }
    open(path, OpenMode::Writable);
    m_state->deletedCount = 0;
}

void Table::open(const std::string& path, OpenMode mode) {
    close();
    auto state = std::make_unique<State>();
    state->file.open(path, mode == OpenMode::Writable);
    if (mode == OpenMode::Writable) state->file.setLastUpdate(today(path));
    state->indexPath = indexPathFor(path);
    m_path = path;
    m_fieldDefs.clear();
    for (const FieldLayout& f : state->layouts()) m_fieldDefs.push_back(f.def);
    m_state = std::move(state);
    ++m_generation;
    try {
        if (mode == OpenMode::Writable) removeLeftovers();
        loadIndexTags();
        rebuildColumns();
        if (m_filtered) compileFilter();
    } catch (...) {
        m_state->file.discard();
        m_state.reset();
        throw;
    }
}

void Table::reopen(OpenMode mode) {
    requireOpen();
    const std::string path = m_path;
    close();
    open(path, mode);
}

void Table::close() {
    if (!m_state) return;
    State& s = *m_state;
    s.editing = State::Editing::None;
    std::exception_ptr failure;
    if (s.file.isWritable()) {
        try {
            flush();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    discard();
    if (failure) std::rethrow_exception(failure);
}

void Table::discard() {
    if (!m_state) return;
    m_state->index.discard();
    m_state->file.discard();
    m_state.reset();
    ++m_generation;
}

void Table::flush() {
    requireOpen();
    if (!m_state->file.isWritable()) return;
    try {
        flushRows();
    } catch (const Error&) {
        // The index is cut back to the rows that reached the disk and written all the same.
        try {
            writeIndex();
        } catch (const Error&) {
        }
        throw;
    }
    writeIndex();
}

void Table::flushRows() {
    requireOpen();
    State& s = *m_state;
    if (!s.file.isWritable()) return;
    try {
        s.file.flush();
        s.keysRewritten = false;
    } catch (const Error&) {
        afterWriteFailure();
        throw;
    }
}

bool Table::isOpen() const { return m_state != nullptr; }

bool Table::isReadOnly() const { return m_state && !m_state->file.isWritable(); }

// --- Fields and columns ---

int Table::fieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < m_fieldDefs.size(); ++i) {
        if (cp1251EqualNoCase(m_fieldDefs[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

int Table::field(std::string_view name) const {
    const int f = fieldIndex(name);
    if (f < 0) {
        throw EngineError("В таблице " + m_path + " нет поля " + cp1251ToUtf8(name));
    }
    return f;
}

void Table::ensureIndexes(const std::vector<IndexDef>& indexes) {
    requireWritable();
    State& s = *m_state;
    if (hasIndexes(indexes)) {
        // An index a stopped run left behind the rows is brought up to them now.
        if (s.indexStale) {
            prepareChange();
            writeIndex();
        }
        return;
    }
    std::vector<TagDef> tags;
    std::vector<int> fields;
    for (const IndexDef& def : indexes) {
        const int f = findField(s.layouts(), def.field);
        const FieldLayout* field = f >= 0 ? &s.layouts()[static_cast<std::size_t>(f)] : nullptr;
        if (!field || field->def.type != FieldType::Character) {
            throw EngineError("Нельзя создать индекс " + cp1251ToUtf8(def.name) + " таблицы " +
                              m_path + ": в ней нет текстового поля " + cp1251ToUtf8(def.field));
        }
        tags.push_back({def.name, field->def.name, field->def.length, def.unique});
        fields.push_back(f);
    }
    if (!tags.empty()) mdx::checkTags(tags, s.indexPath);
    // Until the new index is complete the table claims none, so that a failure on the way
    // leaves a table other programs read without it.
    if (s.file.header().productionIndex) s.file.setProductionIndex(false);
    s.index.discard();
    s.tagFields.clear();
    s.indexLost = false;
    if (tags.empty()) return;
    MdxIndex::create(s.indexPath, std::filesystem::path(m_path).stem().string(), tags,
                     s.file.header().language, today(m_path));
    s.index.open(s.indexPath, true, s.file.recordCount());
    s.index.setLastUpdate(s.file.header().lastUpdate);
    s.tagFields = std::move(fields);
    s.indexStale = true;
    s.indexChecked = false;
    prepareChange();
    writeIndex();
}

bool Table::hasIndexes(const std::vector<IndexDef>& indexes) const {
    const State& s = *m_state;
    if (s.indexLost) return false;
    if (!s.index.isOpen()) return indexes.empty() && !s.file.header().productionIndex;
    const std::vector<TagDef>& tags = s.index.tags();
    if (tags.size() != indexes.size()) return false;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (!cp1251EqualNoCase(tags[i].name, indexes[i].name) ||
            !cp1251EqualNoCase(tags[i].field, indexes[i].field) ||
            tags[i].unique != indexes[i].unique) {
            return false;
        }
    }
    return true;
}

std::vector<IndexDef> Table::indexes() const {
    if (!m_state || !m_state->file.header().productionIndex) return {};
    State& s = *m_state;
    if (!s.index.isOpen() && !s.indexLost) {
        try {
            s.index.open(s.indexPath, false, s.file.recordCount());
        } catch (const EngineError&) {
            s.indexLost = true;
        }
    }
    std::vector<IndexDef> defs;
    if (!s.index.isOpen()) return defs;
    for (const TagDef& t : s.index.tags()) defs.push_back({t.name, t.field, t.unique});
    return defs;
}

int Table::columnCount() const {
    return static_cast<int>(m_fieldDefs.size() + m_extraColumns.size());
}

std::string Table::columnName(int column) const {
    const int n = static_cast<int>(m_fieldDefs.size());
    if (column >= 0 && column < n) return m_fieldDefs[static_cast<std::size_t>(column)].name;
    if (column >= n && column < columnCount()) {
        return m_lookups[static_cast<std::size_t>(
                             m_extraColumns[static_cast<std::size_t>(column - n)])]
            .name;
    }
    throw EngineError("В таблице " + m_path + " нет столбца " + std::to_string(column));
}

int Table::column(std::string_view name) const {
    const int f = fieldIndex(name);
    if (f >= 0) return f;
    for (std::size_t i = 0; i < m_extraColumns.size(); ++i) {
        if (cp1251EqualNoCase(m_lookups[static_cast<std::size_t>(m_extraColumns[i])].name, name)) {
            return static_cast<int>(m_fieldDefs.size() + i);
        }
    }
    return -1;
}

void Table::rebuildColumns() {
    m_fieldLookup.assign(m_fieldDefs.size(), -1);
    m_extraColumns.clear();
    m_lookupKeyField.assign(m_lookups.size(), -1);
    for (std::size_t i = 0; i < m_lookups.size(); ++i) {
        const int f = fieldIndex(m_lookups[i].name);
        if (f >= 0) {
            m_fieldLookup[static_cast<std::size_t>(f)] = static_cast<int>(i);
        } else {
            m_extraColumns.push_back(static_cast<int>(i));
        }
        m_lookupKeyField[i] = fieldIndex(m_lookups[i].keyField);
    }
}

// --- Records ---

std::uint32_t Table::recordCount() const { return m_state ? m_state->file.recordCount() : 0; }

std::uint32_t Table::writtenRecordCount() const {
    return m_state ? m_state->file.writtenCount() : 0;
}

bool Table::isDeleted(std::uint32_t record) const {
    requireRecord(record);
    return m_state->file.record(record)[0] == dbf::kDeleted;
}

std::string Table::text(std::uint32_t record, int column) const {
    requireRecord(record);
    const int n = static_cast<int>(m_fieldDefs.size());
    if (column < 0 || column >= columnCount()) {
        throw EngineError("В таблице " + m_path + " нет столбца " + std::to_string(column));
    }
    const int lookup = column < n ? m_fieldLookup[static_cast<std::size_t>(column)]
                                  : m_extraColumns[static_cast<std::size_t>(column - n)];
    if (lookup >= 0) return lookupText(lookup, record);
    std::string text = dbf::fieldText(m_state->layouts()[static_cast<std::size_t>(column)],
                                      m_state->file.record(record), m_formats);
    m_state->file.checkNotCut();  // the bytes just read may be the zeros of a cut file
    return text;
}

std::string_view Table::view(std::uint32_t record, int field) const {
    requireRecord(record);
    requireField(field);
    return dbf::fieldView(m_state->layouts()[static_cast<std::size_t>(field)],
                          m_state->file.record(record));
}

std::optional<Date> Table::date(std::uint32_t record, int field) const {
    requireRecord(record);
    requireField(field);
    const FieldLayout& f = m_state->layouts()[static_cast<std::size_t>(field)];
    if (f.def.type != FieldType::Date) {
        throw EngineError("Поле " + cp1251ToUtf8(f.def.name) + " не хранит дату");
    }
    return dbf::readDateBytes(std::string_view(m_state->file.record(record) + f.offset, 8));
}

// --- Rows ---

std::size_t Table::rowCount() const {
    if (!m_state) return 0;
    ensureRows();
    return m_state->rows.size();
}

std::uint32_t Table::recordAt(std::size_t row) const {
    requireOpen();
    ensureRows();
    if (row >= m_state->rows.size()) {
        throw EngineError("В таблице " + m_path + " нет строки " + std::to_string(row + 1));
    }
    return m_state->rows[row];
}

RowList Table::rows() const {
    if (!m_state) return {};
    ensureRows();
    return m_state->rows;
}

void Table::refresh() { invalidateRows(); }

void Table::invalidateRows() {
    if (m_state) m_state->rowsValid = false;
}

bool Table::passes(std::uint32_t record, const char* bytes) const {
    if (bytes[0] == dbf::kDeleted) return false;
    if (!m_filtered) return true;
    if (!m_state->filter.matches(bytes)) return false;
    return !m_filterRecord || m_filterRecord(*this, record);
}

void Table::ensureRows() const {
    State& s = *m_state;
    if (s.rowsValid) return;
    const std::uint32_t count = s.file.recordCount();
    if (!m_filtered && !s.deletedCount) s.deletedCount = s.file.deletedCount();
    if (!m_filtered && s.deletedCount == 0u) {
        s.rows = RowList::all(count);
        s.rowsValid = true;
        return;
    }
    s.file.mapAll();
    // A filter reads a few fields of every record; asking for the records a little ahead
    // (their first two cache lines, where the short fields lie) hides most of the wait for
    // memory, which is most of the time such a pass takes.
    constexpr std::uint32_t kAhead = 8;
    const std::size_t ahead = kAhead * s.file.header().recordLength;
    const auto live = [&s, ahead, count](std::uint32_t r) -> const char* {
        const char* bytes = s.file.record(r);
        if (r + kAhead <= count) {
            __builtin_prefetch(bytes + ahead);
            __builtin_prefetch(bytes + ahead + 64);
        }
        return bytes[0] == dbf::kDeleted ? nullptr : bytes;
    };
    const bool callback = m_filtered && m_filterRecord;
    s.rows = RowList::of(selectRecords(
        m_filtered ? &s.filter : nullptr, count, live,
        [this, callback](std::uint32_t r) { return !callback || m_filterRecord(*this, r); }));
    s.file.checkNotCut();
    s.rowsValid = true;
}

// --- Filter ---

void Table::setFilter(std::string_view expression) {
    if (m_state) {
        m_state->filter =
            FilterExpr::parse(expression, m_state->layouts(), m_formats, today(m_path).year);
        invalidateRows();
    }
    m_filterText = std::string(expression);
}

void Table::setFiltered(bool on) {
    if (on && m_state) compileFilter();
    m_filtered = on;
    invalidateRows();
}

void Table::setFilterRecord(FilterRecordFn callback) {
    m_filterRecord = std::move(callback);
    invalidateRows();
}

void Table::compileFilter() {
    m_state->filter =
        FilterExpr::parse(m_filterText, m_state->layouts(), m_formats, today(m_path).year);
    invalidateRows();
}

// --- Changes ---

void Table::append() { startAppend(true); }

char* Table::startAppend(bool blank) {
    requireWritable();
    State& s = *m_state;
    if (s.editing != State::Editing::None) {
        throw EngineError("В таблице " + m_path + " есть несохранённая строка");
    }
    char* row = nullptr;
    try {
        row = blank ? s.file.newRecord() : s.file.startRecord();
    } catch (const Error&) {
        afterWriteFailure();
        throw;
    }
    s.editing = State::Editing::Append;
    return row;
}

RowPlan Table::rowPlan(std::span<const int> textFields, std::span<const int> dateFields) const {
    requireOpen();
    std::vector<bool> taken(m_fieldDefs.size());
    for (const std::span<const int> fields : {textFields, dateFields}) {
        for (const int f : fields) {
            requireField(f);
            if (taken[static_cast<std::size_t>(f)]) {
                throw EngineError("Поле " +
                                  cp1251ToUtf8(m_fieldDefs[static_cast<std::size_t>(f)].name) +
                                  " задано для новой строки дважды");
            }
            taken[static_cast<std::size_t>(f)] = true;
        }
    }
    return RowPlan(m_state->layouts(), m_state->file.header().recordLength, textFields, dateFields,
                   m_state->opening);
}

bool Table::appendRow(const RowPlan& plan, std::span<const std::string_view> texts,
                      std::span<const std::optional<Date>> dates) {
    requireWritable();
    if (plan.m_table != m_state->opening || texts.size() != plan.textCount() ||
        dates.size() != plan.dateCount()) {
        throw EngineError("Новая строка таблицы " + m_path + " составлена не по её полям");
    }
    char* row = startAppend(false);
    try {
        plan.fill(row, texts.data(), dates.data());
    } catch (...) {
        cancel();
        throw;
    }
    return postAppend();
}

void Table::edit(std::uint32_t record) {
    requireWritable();
    requireRecord(record);
    State& s = *m_state;
    if (s.editing != State::Editing::None) {
        throw EngineError("В таблице " + m_path + " есть несохранённая строка");
    }
    const char* bytes = s.file.record(record);
    s.buffer.assign(bytes, bytes + s.file.header().recordLength);
    s.editRecord = record;
    s.editing = State::Editing::Edit;
}

void Table::setText(int field, std::string_view text) {
    requireEditing();
    requireField(field);
    dbf::putText(m_state->layouts()[static_cast<std::size_t>(field)], m_state->row(), text);
}

void Table::setTexts(const int* fields, const std::string_view* texts, std::size_t count) {
    requireEditing();
    const std::vector<FieldLayout>& layouts = m_state->layouts();
    for (std::size_t i = 0; i < count; ++i) {
        if (fields[i] < 0 || static_cast<std::size_t>(fields[i]) >= layouts.size())
            requireField(fields[i]);
    }
    char* row = m_state->row();
    for (std::size_t i = 0; i < count; ++i) {
        if (!texts[i].empty())
            dbf::putText(layouts[static_cast<std::size_t>(fields[i])], row, texts[i]);
    }
}

void Table::setDate(int field, const std::optional<Date>& date) {
    requireEditing();
    requireField(field);
    dbf::putDate(m_state->layouts()[static_cast<std::size_t>(field)], m_state->row(), date);
}

bool Table::post() {
    requireEditing();
    State& s = *m_state;
    if (s.editing == State::Editing::Append) return postAppend();
    const char* bytes = s.row();
    s.editing = State::Editing::None;
    prepareChange();
    const std::size_t tags = s.tagFields.size();
    const char* old = s.file.record(s.editRecord);
    std::vector<std::string> oldKeys;
    for (std::size_t t = 0; t < tags; ++t) {
        oldKeys.emplace_back(s.key(t, old));
        if (s.index.tags()[t].unique && oldKeys.back() != s.key(t, bytes) &&
            s.index.contains(t, s.key(t, bytes))) {
            return false;
        }
    }
    const bool deletedBefore = old[0] == dbf::kDeleted;
    for (std::size_t t = 0; t < tags; ++t) {
        if (oldKeys[t] != s.key(t, bytes)) markIndexBehind();
    }
    try {
        s.file.rewrite(s.editRecord, bytes);
    } catch (const Error&) {
        afterWriteFailure();
        throw;
    }
    for (std::size_t t = 0; t < tags; ++t) {
        if (oldKeys[t] != s.key(t, bytes)) {
            s.index.replace(t, oldKeys[t], s.key(t, bytes), s.editRecord);
            s.keysRewritten = true;
        }
    }
    if (deletedBefore != (bytes[0] == dbf::kDeleted)) s.deletedCount.reset();
    ++m_generation;
    return true;
}

bool Table::postAppend() {
    State& s = *m_state;
    const char* bytes = s.file.openRecord();
    s.editing = State::Editing::None;
    // A row appended goes into the file only by commitRecord() below.
    struct Dropped {
        DbfFile& file;
        ~Dropped() { file.cancelRecord(); }
    } dropped{s.file};
    prepareChange();
    const std::size_t tags = s.tagFields.size();
    for (std::size_t t = 0; t < tags; ++t) {
        if (s.index.tags()[t].unique && s.index.contains(t, s.key(t, bytes))) return false;
    }
    markIndexBehind();
    const std::uint32_t record = s.file.recordCount() + 1;
    // The index takes the row first: a row the index could not take is not added.
    try {
        for (std::size_t t = 0; t < tags; ++t) s.index.insert(t, s.key(t, bytes), record);
    } catch (const Error&) {
        afterWriteFailure();
        throw;
    }
    s.file.commitRecord();
    if (s.rowsValid && passes(record, s.file.record(record))) s.rows.push(record);
    ++m_generation;
    return true;
}

void Table::cancel() {
    if (!m_state) return;
    if (m_state->editing == State::Editing::Append) m_state->file.cancelRecord();
    m_state->editing = State::Editing::None;
}

void Table::deleteRecord(std::uint32_t record) {
    edit(record);
    m_state->row()[0] = dbf::kDeleted;
    post();
    invalidateRows();
}

void Table::truncate(std::uint32_t count) {
    requireWritable();
    State& s = *m_state;
    if (s.editing != State::Editing::None) {
        throw EngineError("В таблице " + m_path + " есть несохранённая строка");
    }
    if (count < s.file.recordCount()) {
        prepareChange();
        // The index holds entries of the rows about to go until it is written again.
        markIndexBehind();
        try {
            s.file.truncate(count);
        } catch (const Error&) {
            afterWriteFailure();
            throw;
        }
        if (s.index.isOpen() && s.indexChecked) s.index.truncate(count);
        s.deletedCount.reset();
        invalidateRows();
        ++m_generation;
    }
    flush();
}

void Table::prepareChange() {
    State& s = *m_state;
    if (s.indexLost) {
        s.file.setProductionIndex(false);
        s.indexLost = false;
    }
    if (!s.index.isOpen() || s.indexChecked) return;
    // An index that does not end at the last record was not written after the last rows
    // (a crash, or another program): it is rebuilt from the records, which are the truth.
    const std::uint32_t count = s.file.recordCount();
    bool current = false;
    if (!s.indexStale) {
        try {
            current = s.index.highestRecord() == count;
        } catch (const EngineError&) {
            // Entries past the last record or damaged nodes: rebuilt below as well.
        }
    }
    if (!current) {
        for (std::size_t t = 0; t < s.tagFields.size(); ++t) {
            s.index.build(t, count, [&](std::uint32_t r) { return s.key(t, s.file.record(r)); });
        }
    }
    s.indexStale = false;
    s.indexChecked = true;
}

void Table::markIndexBehind() {
    State& s = *m_state;
    // The change about to be written puts the rows ahead of the index file: until flush()
    // writes the index again, other programs are not sent to it.
    if (!s.tagFields.empty() && s.file.header().productionIndex) s.file.setProductionIndex(false);
}

void Table::loadIndexTags() {
    State& s = *m_state;
    const bool promised = s.file.header().productionIndex;
    if (!s.file.isWritable()) return;
    std::error_code ec;
    if (!promised && !std::filesystem::exists(s.indexPath, ec)) return;
    try {
        s.index.open(s.indexPath, true, s.file.recordCount());
        s.index.setLastUpdate(s.file.header().lastUpdate);
    } catch (const EngineError&) {
        s.indexLost = promised;
        return;
    }
    for (const TagDef& t : s.index.tags()) {
        const int f = findField(s.layouts(), t.field);
        if (f < 0 || s.layouts()[static_cast<std::size_t>(f)].def.type != FieldType::Character ||
            s.layouts()[static_cast<std::size_t>(f)].def.length != t.keyLength) {
            s.index.discard();
            s.tagFields.clear();
            s.indexLost = promised;
            return;
        }
        s.tagFields.push_back(f);
    }
    s.indexStale = !promised;
}

void Table::removeLeftovers() {
    // Temporary files of a replace-by-rename that a killed run left beside the table.
    std::error_code ignored;
    std::filesystem::remove(m_path + ".tmp", ignored);
    std::filesystem::remove(m_state->indexPath + ".tmp", ignored);
}

void Table::writeIndex() {
    State& s = *m_state;
    if (!s.index.isOpen() || !s.index.isWritable()) return;
    s.index.flush();
    // The index is on the disk after the rows it covers: only now may the header send other
    // programs to it again.
    if (s.indexChecked && !s.tagFields.empty() && !s.file.header().productionIndex) {
        s.file.setProductionIndex(true);
    }
}

void Table::afterWriteFailure() {
    State& s = *m_state;
    if (s.index.isOpen() && s.indexChecked) {
        // Rewrites that did not reach the file may have moved keys in the index: it is built
        // again from the records, which are what the file holds now. Appends that did not
        // reach it only leave entries past the last record.
        if (s.keysRewritten) {
            const std::uint32_t count = s.file.recordCount();
            for (std::size_t t = 0; t < s.tagFields.size(); ++t) {
                s.index.build(t, count,
                              [&](std::uint32_t r) { return s.key(t, s.file.record(r)); });
            }
        } else {
            s.index.truncate(s.file.recordCount());
        }
    }
    s.keysRewritten = false;
    s.deletedCount.reset();
    s.rowsValid = false;
    ++m_generation;
}

// --- Looked-up columns ---

int Table::setLookup(LookupColumn lookup) {
    bool replaced = false;
    for (LookupColumn& l : m_lookups) {
        if (cp1251EqualNoCase(l.name, lookup.name)) {
            l = lookup;
            replaced = true;
        }
    }
    if (!replaced) m_lookups.push_back(lookup);
    rebuildColumns();
    return column(lookup.name);
}

std::string Table::lookupText(int lookup, std::uint32_t record) const {
    const LookupColumn& l = m_lookups[static_cast<std::size_t>(lookup)];
    const int keyField = m_lookupKeyField[static_cast<std::size_t>(lookup)];
    if (!l.table || keyField < 0) return {};
    std::optional<std::string> value =
        l.table->lookup(l.lookupKey, view(record, keyField), l.result);
    if (!value) return {};
    if (l.width > 0 && value->size() > static_cast<std::size_t>(l.width)) {
        value->resize(static_cast<std::size_t>(l.width));
    }
    return *value;
}

std::optional<std::string> Table::lookup(std::string_view keyField, std::string_view key,
                                         std::string_view resultField) const {
    if (!m_state) return std::nullopt;
    LookupCache* cache = nullptr;
    for (LookupCache& c : m_lookupCaches) {
        if (c.keyField == keyField && c.resultField == resultField) cache = &c;
    }
    if (!cache) {
        cache = &m_lookupCaches.emplace_back();
        cache->keyField = keyField;
        cache->resultField = resultField;
    }
    if (cache->generation != m_generation) {
        cache->values.clear();
        const int k = fieldIndex(keyField);
        const int r = fieldIndex(resultField);
        cache->usable = k >= 0 && r >= 0;
        const std::uint32_t count = recordCount();
        for (std::uint32_t rec = 1; cache->usable && rec <= count; ++rec) {
            const char* bytes = m_state->file.record(rec);
            if (bytes[0] == dbf::kDeleted) continue;
            const auto& layouts = m_state->layouts();
            cache->values.try_emplace(
                std::string(dbf::fieldView(layouts[static_cast<std::size_t>(k)], bytes)),
                dbf::fieldText(layouts[static_cast<std::size_t>(r)], bytes, m_formats));
        }
        m_state->file.checkNotCut();
        cache->generation = m_generation;
    }
    if (!cache->usable) return std::nullopt;
    const auto it = cache->values.find(dbf::trimTrailing(key));
    if (it == cache->values.end()) return std::nullopt;
    return it->second;
}

// --- Checks ---

namespace {

// The checks asked for every row appended stay small enough to be inlined; their messages are
// made out of line.
[[noreturn]] void notOpen(const std::string& path) {
    throw EngineError("Таблица " + path + " не открыта");
}

[[noreturn]] void readOnly(const std::string& path) {
    throw EngineError("Таблица " + path + " открыта только для чтения");
}

}  // namespace

Date Table::today(const std::string& path) const {
    if (!m_today) throw EngineError("Таблице " + path + " не дана текущая дата");
    return m_today();
}

void Table::requireOpen() const {
    if (!m_state) notOpen(m_path);
}

void Table::requireWritable() const {
    if (!m_state) notOpen(m_path);
    if (!m_state->file.isWritable()) readOnly(m_path);
}

void Table::requireEditing() const {
    requireOpen();
    if (m_state->editing == State::Editing::None) {
        throw EngineError("В таблице " + m_path + " нет строки, начатой для записи");
    }
}

void Table::requireRecord(std::uint32_t record) const {
    requireOpen();
    if (record < 1 || record > m_state->file.recordCount()) {
        throw EngineError("В таблице " + m_path + " нет записи " + std::to_string(record));
    }
}

void Table::requireField(int field) const {
    if (field < 0 || static_cast<std::size_t>(field) >= m_state->layouts().size()) {
        throw EngineError("В таблице " + m_path + " нет поля " + std::to_string(field));
    }
}

}  // namespace velmora
