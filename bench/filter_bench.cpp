// The call filters on a million calls, end to end: the filter dialogs' OKs applied through the
// filter commands to the filter state, the filter bar and a call table on disk (the record
// filter installed, the expression applied), and the count refreshed. The conditions are a date
// range with Saturday and Sunday left out, a list of 20 extensions and the dialled-number mask
// "8495x%". The same conditions run as a count query over the same rows in an in-memory SQLite
// database, indexed on the date and the extension, in the same run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "commands/app_state.h"
#include "commands/apply_filter.h"
#include "commands/filter_bar.h"
#include "commands/null_view.h"
#include "dbase/table.h"
#include "filter/date_filter_model.h"
#include "filter/filter_bar_model.h"
#include "filter/list_filter_model.h"
#include "filter/mask_filter_model.h"
#include "filter/record_filter.h"
#include "import/call_table.h"
#include "substitution/substitution_map.h"
#include "substitution/substitution_table.h"

namespace {

using namespace velmora;

constexpr std::uint32_t kCalls = 1'000'000;
constexpr int kExtensions = 60;
constexpr int kListed = 20;

/// One call of the generated log.
struct Call {
    Date date;
    std::string time, dlit, inNum, extLine, phone;
};

/// Calls drawn from small pools: every day of 2003, 60 extensions, 30 trunk lines, and
/// dialled numbers of which about half fit the mask.
class CallSource {
public:
    CallSource() {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= 31; ++d) {
                if (isValidDate(2003, m, d)) m_dates.push_back({2003, m, d});
            }
        }
        const char* prefixes[] = {"8495", "8495", "8499", "8812", "8", ""};
        for (int i = 0; i < 2000; ++i) {
            const std::string prefix = prefixes[i % 6];
            m_phones.push_back(prefix.empty() ? std::to_string(100 + i % 900)
                                              : prefix + std::to_string(1000000 + i * 4793));
        }
    }

    template <typename Visit>
    void forEach(Visit visit) const {
        std::uint32_t seed = 20030301;
        const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
        Call c;
        for (std::uint32_t i = 0; i < kCalls; ++i) {
            c.date = m_dates[next() % m_dates.size()];
            const std::uint32_t r = next();
            char text[16];
            std::snprintf(text, sizeof text, "%u:%02u:%02u", 8 + r % 10, r % 60, (r >> 6) % 60);
            c.time = text;
            std::snprintf(text, sizeof text, "0:%02u:%02u", (r >> 12) % 20, (r >> 4) % 60);
            c.dlit = text;
            c.inNum = std::to_string(100 + next() % kExtensions);
            c.extLine = std::to_string(1 + next() % 30);
            c.phone = m_phones[next() % m_phones.size()];
            visit(c);
        }
    }

    const std::vector<std::string>& phones() const { return m_phones; }

private:
    std::vector<Date> m_dates;
    std::vector<std::string> m_phones;
};

const CallSource& source() {
    static const CallSource calls;
    return calls;
}

/// Every third extension from 100 on: 20 of the 60.
std::string listedExtensions(const char* separator) {
    std::string text;
    for (int i = 0; i < kListed; ++i) {
        if (i > 0) text += separator;
        text += std::to_string(100 + i * 3);
    }
    return text;
}

/// Names for a fifth of the dialled numbers; some of the names fit the mask, some do not.
const SubstitutionMap& phoneNames() {
    static const SubstitutionMap map = [] {
        std::vector<KeyValue> rows;
        const auto& phones = source().phones();
        for (std::size_t i = 0; i < phones.size(); i += 5) {
            rows.push_back({phones[i], i % 2 == 0 ? "84950 office" : "Office " + phones[i]});
        }
        return SubstitutionMap(std::move(rows));
    }();
    return map;
}

/// The call table file and the substitution table of the phone names, written once for the
/// whole run and removed at its end.
class CallTableFile {
public:
    CallTableFile() {
        m_dir = std::filesystem::temp_directory_path() / "velmora-filter-bench";
        std::filesystem::create_directories(m_dir);
        m_path = (m_dir / "calls.dbf").string();
        Table table({}, &velmora::today);
        table.create(m_path, CallTable::fields(), CallTable::indexes());
        const int date = table.field("Date"), time = table.field("Time"),
                  dlit = table.field("Dlit"), inNum = table.field("In_Num"),
                  extLine = table.field("Ext_Line"), phone = table.field("Phone_Num");
        source().forEach([&](const Call& c) {
            table.append();
            table.setDate(date, c.date);
            table.setText(time, c.time);
            table.setText(dlit, c.dlit);
            table.setText(inNum, c.inNum);
            table.setText(extLine, c.extLine);
            table.setText(phone, c.phone);
            table.post();
        });
        table.close();
        m_names = (m_dir / "names.dbf").string();
        writePairs(m_names, phoneNames().rows(), PairWrite::Replace, &velmora::today);
    }
    ~CallTableFile() {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    const std::string& path() const { return m_path; }
    const std::string& phoneNamesPath() const { return m_names; }

private:
    std::filesystem::path m_dir;
    std::string m_path;
    std::string m_names;
};

const CallTableFile& tableFile() {
    static const CallTableFile file;
    return file;
}

/// The filter state and bar after the three dialogs' OKs, as the person would set them, and
/// the changes those OKs came to.
struct Filters {
    FilterState state;
    FilterBarModel bar;
    /// The picks that opened the dialogs: list and item.
    std::vector<std::pair<int, int>> picks;
    /// The changes of the OKs, in order.
    std::vector<FilterChange> changes;

    void pick(int list, int item) {
        bar.pick(list, item);
        picks.emplace_back(list, item);
    }
    void apply(const DialogOutcome& outcome) {
        if (!outcome.close) throw std::runtime_error("a filter dialog refused its input");
        applyFilterChange(state, outcome.change);
        bar.apply(outcome.change);
        changes.push_back(outcome.change);
    }

    explicit Filters(const SubstitutionMap* boundPhone) : m_boundPhone(boundPhone) {
        bar.show();
        pick(kDateColumn, 1);
        DateFilterModel date{SystemFormats{}};
        const char* bounds[] = {"1", "3", "2003", "30", "9", "2003"};
        for (int f = 0; f < DateFilterModel::kFields; ++f) date.setField(f, bounds[f]);
        date.setWeekdayBox(5, true);  // Saturday
        date.setWeekdayBox(6, true);  // Sunday
        apply(date.ok());

        pick(kInNumColumn, 2);
        ListFilterModel list = ListFilterModel::forColumn(kInNumColumn, nullptr);
        list.setMemoText(listedExtensions("\n"));
        apply(list.ok());

        pick(kPhoneNumColumn, 1);
        MaskFilterModel mask;
        mask.setText("8495x%");
        apply(mask.ok());
    }

    RecordFilter recordFilter() const {
        return RecordFilter(state, bar.dateRangeMode(), bar.maskInForce(), m_boundPhone);
    }

private:
    const SubstitutionMap* m_boundPhone = nullptr;
};

/// The call database open as the program holds it, the filter bar shown, and the three
/// dialogs' OKs applied through the filter commands.
class Session {
public:
    explicit Session(bool boundPhone) {
        m_state.callTable.openForReading(tableFile().path());
        if (boundPhone) m_state.bindings.bind(kPhoneSlot, tableFile().phoneNamesPath());
        showFilterBar(m_state, m_view);
        const Filters filters(nullptr);
        for (std::size_t i = 0; i < filters.changes.size(); ++i) {
            m_state.filterBar.pick(filters.picks[i].first, filters.picks[i].second);
            applyFilter(m_state, m_view, filters.changes[i], {});
        }
        m_mask = filters.changes.back();
    }

    /// The mask dialog's OK once more: the record filter installed as the state stands, the
    /// joined expression applied, the count refreshed.
    long long applyAndCount() {
        applyFilter(m_state, m_view, m_mask, {});
        return m_view.callCount();
    }

private:
    static constexpr int kPhoneSlot = 2;
    AppState m_state;
    NullView m_view;
    FilterChange m_mask;
};

void runCommands(benchmark::State& bench, bool boundPhone) {
    Session session(boundPhone);
    long long shown = 0;
    for (auto _ : bench) {
        shown = session.applyAndCount();
        benchmark::DoNotOptimize(shown);
    }
    bench.counters["shown"] = static_cast<double>(shown);
    bench.SetItemsProcessed(static_cast<std::int64_t>(bench.iterations()) * kCalls);

    // The commands must show what the filter itself shows on the table.
    Table table({}, &velmora::today);
    table.open(tableFile().path());
    const Filters filters(boundPhone ? &phoneNames() : nullptr);
    table.setFilterRecord(Table1FilterRecord(filters.recordFilter(), table));
    ApplyFilterText(table, filters.state.Filter_Text, false);
    if (static_cast<long long>(table.rowCount()) != shown) {
        bench.SkipWithError("the commands and the table's own filter count different calls");
    }
}

void BM_VelmoraFilterAndCount(benchmark::State& bench) { runCommands(bench, false); }

// The mask on the names of a bound Phone_Num: one hash lookup per row that reaches the mask.
void BM_VelmoraFilterAndCountBoundPhone(benchmark::State& bench) { runCommands(bench, true); }

/// Which parts of the filter a diagnostic run applies to the table itself.
enum class Parts { Both, ExpressionOnly, RecordFilterOnly };

void runVelmora(benchmark::State& bench, const SubstitutionMap* boundPhone, Parts parts) {
    Table table({}, &velmora::today);
    table.open(tableFile().path());
    const Filters filters(boundPhone);
    const std::string expression =
        parts == Parts::RecordFilterOnly ? "" : filters.state.Filter_Text;
    std::size_t shown = 0;
    for (auto _ : bench) {
        // What a dialog's OK does to the table: the record filter as the state now stands,
        // the joined expression, and the count label.
        table.setFilterRecord(parts == Parts::ExpressionOnly
                                  ? FilterRecordFn{}
                                  : Table1FilterRecord(filters.recordFilter(), table));
        ApplyFilterText(table, expression, false);
        shown = table.rowCount();
        benchmark::DoNotOptimize(shown);
    }
    bench.counters["shown"] = static_cast<double>(shown);
    bench.SetItemsProcessed(static_cast<std::int64_t>(bench.iterations()) * kCalls);
}

// Where the time goes: the expression alone (the engine's share), and the record filter
// alone, asked for every row.
void BM_VelmoraExpressionOnly(benchmark::State& bench) {
    runVelmora(bench, nullptr, Parts::ExpressionOnly);
}
void BM_VelmoraRecordFilterOnly(benchmark::State& bench) {
    runVelmora(bench, nullptr, Parts::RecordFilterOnly);
}

/// The same calls in an in-memory SQLite table, dates as YYYY-MM-DD so that strftime reads
/// them, indexed on the date and the extension.
class SqliteCalls {
public:
    SqliteCalls() {
        sqlite3_open(":memory:", &m_db);
        exec(
            "CREATE TABLE calls(date TEXT, time TEXT, dlit TEXT, in_num TEXT, ext_line TEXT, "
            "phone_num TEXT, bill_code TEXT, cost TEXT, dir TEXT, place TEXT, prop_1 TEXT, "
            "prop_2 TEXT);"
            "BEGIN;");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(m_db, "INSERT INTO calls VALUES(?,?,?,?,?,?,'','','','','','')", -1,
                           &insert, nullptr);
        source().forEach([&](const Call& c) {
            char date[11];
            std::snprintf(date, sizeof date, "%04d-%02d-%02d", c.date.year, c.date.month,
                          c.date.day);
            sqlite3_bind_text(insert, 1, date, 10, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, c.time.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, c.dlit.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 4, c.inNum.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 5, c.extLine.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 6, c.phone.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        });
        sqlite3_finalize(insert);
        exec(
            "COMMIT;"
            "CREATE INDEX calls_date ON calls(date);"
            "CREATE INDEX calls_in_num ON calls(in_num);"
            "ANALYZE;");
    }
    ~SqliteCalls() { sqlite3_close(m_db); }

    std::int64_t count(const std::string& query) const {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, query.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(m_db));
        }
        std::int64_t n = -1;
        if (sqlite3_step(s) == SQLITE_ROW) n = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return n;
    }

private:
    void exec(const char* sql) { sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

    sqlite3* m_db = nullptr;
};

const SqliteCalls& sqliteCalls() {
    static const SqliteCalls calls;
    return calls;
}

/// The conditions of Filters as SQL: GLOB is case-sensitive like the mask, "?" is "x".
std::string sqliteQuery() {
    return "SELECT count(*) FROM calls WHERE date>='2003-03-01' AND date<='2003-09-30' AND "
           "in_num IN ('" +
           listedExtensions("','") +
           "') AND strftime('%w',date) NOT IN ('0','6') AND phone_num GLOB '8495?*'";
}

void BM_SqliteSameConditions(benchmark::State& bench) {
    const SqliteCalls& calls = sqliteCalls();
    const std::string query = sqliteQuery();
    std::int64_t shown = 0;
    for (auto _ : bench) {
        shown = calls.count(query);
        benchmark::DoNotOptimize(shown);
    }
    bench.counters["shown"] = static_cast<double>(shown);
    bench.SetItemsProcessed(static_cast<std::int64_t>(bench.iterations()) * kCalls);

    // Both must count the same calls, or the comparison means nothing.
    Table table({}, &velmora::today);
    table.open(tableFile().path());
    const Filters filters(nullptr);
    table.setFilterRecord(Table1FilterRecord(filters.recordFilter(), table));
    ApplyFilterText(table, filters.state.Filter_Text, false);
    if (static_cast<std::int64_t>(table.rowCount()) != shown) {
        bench.SkipWithError("SQLite and the call table count different calls");
    }
}

BENCHMARK(BM_VelmoraFilterAndCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VelmoraFilterAndCountBoundPhone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VelmoraExpressionOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VelmoraRecordFilterOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteSameConditions)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
