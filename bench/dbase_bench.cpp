// The dBASE engine on a million calls: appending them to a call table (with its index "Ind"),
// field by field and as the import appends its parsed rows (few extensions, and a million
// distinct ones), opening and counting the table, and filtering it with the expression the filter
// bar builds (a date range, a list of extensions, a range of trunk lines) plus the per-row weekday
// test. The same filter runs as a query over the same rows in an in-memory SQLite database, for
// scale. A timing driver rather than Google Benchmark: each step runs on the file the step
// before left, and the figures are printed with their goals.
#include <sqlite3.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dbase/table.h"
#include "import/call_table.h"

namespace {

using namespace velmora;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kCalls = 1'000'000;
constexpr int kRepeats = 5;

constexpr const char* kExpression =
    "(Date>='01.03.2003')and(Date<='30.09.2003')"
    "and((In_Num='101')or(In_Num='105')or(In_Num='117')or(In_Num='150'))"
    "and(Ext_Line>='10')and(Ext_Line<='20')";
constexpr const char* kQuery =
    "SELECT rowid FROM calls WHERE (date>='20030301')AND(date<='20030930')"
    "AND((in_num='101')OR(in_num='105')OR(in_num='117')OR(in_num='150'))"
    "AND(ext_line>='10')AND(ext_line<='20') AND weekday_shown(date)";
constexpr const char* kCallbackQuery = "SELECT rowid FROM calls WHERE weekday_shown(date)";

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double best(const std::function<double()>& run) {
    double b = 1e300;
    for (int i = 0; i < kRepeats; ++i) b = std::min(b, run());
    return b;
}

// The calls, drawn from small pools so that making them costs nothing next to storing them.
struct Calls {
    std::vector<Date> dates;
    std::vector<std::string> times, durations, extensions, lines, numbers;

    Calls() {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= 28; ++d) dates.push_back({2003, m, d});
        }
        for (int i = 0; i < 97; ++i) {
            char t[16];
            std::snprintf(t, sizeof t, "%d:%02d:%02d", 8 + i % 10, i % 60, (i * 7) % 60);
            times.emplace_back(t);
            std::snprintf(t, sizeof t, "0:%02d:%02d", i % 20, (i * 13) % 60);
            durations.emplace_back(t);
        }
        for (int i = 0; i < 60; ++i) extensions.push_back(std::to_string(100 + i));
        for (int i = 1; i <= 30; ++i) lines.push_back(std::to_string(i));
        for (int i = 0; i < 1009; ++i)
            numbers.push_back("8495" + std::to_string(1000000 + i * 7919));
    }

    template <typename Visit>
    void forEach(Visit visit) const {
        std::uint32_t seed = 12345;
        const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
        for (std::uint32_t i = 0; i < kCalls; ++i) {
            visit(dates[next() % dates.size()], times[next() % times.size()],
                  durations[next() % durations.size()], extensions[next() % extensions.size()],
                  lines[next() % lines.size()], numbers[next() % numbers.size()]);
        }
    }
};

// The record filter's weekday test: Saturdays and Sundays hidden.
bool weekdayShown(const Date& d) {
    const int day = weekday(d);  // 1 = Sunday
    return day != 1 && day != 7;
}

struct SqliteFilter {
    sqlite3* db = nullptr;

    explicit SqliteFilter(const Calls& calls) {
        sqlite3_open(":memory:", &db);
        sqlite3_create_function(
            db, "weekday_shown", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
            [](sqlite3_context* c, int, sqlite3_value** v) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v[0]));
                const Date d{
                    (t[0] - '0') * 1000 + (t[1] - '0') * 100 + (t[2] - '0') * 10 + (t[3] - '0'),
                    (t[4] - '0') * 10 + (t[5] - '0'), (t[6] - '0') * 10 + (t[7] - '0')};
                sqlite3_result_int(c, weekdayShown(d));
            },
            nullptr, nullptr);
        // The call table's columns as texts; the six the calls fill come first.
        std::string create = "CREATE TABLE calls(";
        std::string values = "INSERT INTO calls VALUES(";
        int filled = 6;
        for (const FieldDef& f : CallTable::fields()) {
            for (char c : f.name) create += static_cast<char>(std::tolower(c));
            create += " TEXT,";
            values += filled-- > 0 ? "?," : "'',";
        }
        create.back() = ')';
        values.back() = ')';
        sqlite3_exec(db, (create + ";BEGIN;").c_str(), nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, values.c_str(), -1, &insert, nullptr);
        calls.forEach([&](const Date& d, const std::string& time, const std::string& dlit,
                          const std::string& ext, const std::string& line,
                          const std::string& number) {
            char date[9];
            std::snprintf(date, sizeof date, "%04d%02d%02d", d.year, d.month, d.day);
            sqlite3_bind_text(insert, 1, date, 8, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, time.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 3, dlit.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 4, ext.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 5, line.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 6, number.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        });
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    }
    ~SqliteFilter() { sqlite3_close(db); }

    std::vector<std::int64_t> run(const char* query) const {
        std::vector<std::int64_t> rows;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, query, -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) rows.push_back(sqlite3_column_int64(s, 0));
        sqlite3_finalize(s);
        return rows;
    }
};

void report(const char* what, double ms, const char* goal) {
    std::printf("%-58s %9.1f ms   %s\n", what, ms, goal);
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct AppendTimes {
    double wallMs = 1e300;
    /// The appending thread's own processor time: the writes of full blocks, which run on a
    /// thread of their own, and any wait for them, are left out.
    double cpuMs = 1e300;
};

// The import's own append: whole parsed rows through CallTable::append, timed up to the close
// (which writes the last block and the index, as the figures above show), best of three.
// With `distinctKeys` every row has an extension of its own, so that each index entry adds a
// key.
AppendTimes appendCallRows(const Calls& calls, const std::string& path, bool distinctKeys) {
    // The rows are made beforehand, so that the loop times the append alone: a few thousand
    // calls taken over and over (their texts lie in the pools), the dates in order through
    // the year as a log has them.
    constexpr std::uint32_t kPool = 4096;
    std::vector<CallRow> pool;
    calls.forEach([&](const Date&, const std::string& t, const std::string& dl,
                      const std::string& ext, const std::string& line, const std::string& number) {
        if (pool.size() == kPool) return;
        CallRow& row = pool.emplace_back();
        const auto set = [&row](CallColumn c, std::string_view text) {
            row.texts[static_cast<std::size_t>(c)] = text;
        };
        set(CallColumn::Time, t);
        set(CallColumn::Dlit, dl);
        set(CallColumn::In_Num, ext);
        set(CallColumn::Ext_Line, line);
        set(CallColumn::Phone_Num, number);
        set(CallColumn::Bill_Code, "000001");
        set(CallColumn::Place, "Office 1");
    });
    std::vector<std::string> keys;
    if (distinctKeys) {
        keys.reserve(kCalls);
        for (std::uint32_t i = 0; i < kCalls; ++i)
            keys.push_back(std::to_string(10'000'000 + (i * 7919u) % 90'000'000u));
    }
    AppendTimes best;
    for (int run = 0; run < 3; ++run) {
        CallTable table({}, &today);
        table.create(path);
        const Clock::time_point start = Clock::now();
        const double cpuStart = threadCpuMs();
        for (std::uint32_t i = 0; i < kCalls; ++i) {
            CallRow& row = pool[i % kPool];
            const int day = static_cast<int>(i / (kCalls / 336 + 1));
            row.date = Date{2003, 1 + day / 28, 1 + day % 28};
            if (distinctKeys) row.texts[static_cast<std::size_t>(CallColumn::In_Num)] = keys[i];
            table.append(row);
        }
        best.cpuMs = std::min(best.cpuMs, threadCpuMs() - cpuStart);
        best.wallMs = std::min(best.wallMs, msSince(start));
        table.close();
    }
    return best;
}

}  // namespace

void reportCallRows(const Calls& calls, const std::filesystem::path& dir) {
    const std::string path = (dir / "rows.dbf").string();
    for (const bool distinct : {false, true}) {
        const AppendTimes t = appendCallRows(calls, path, distinct);
        report(distinct ? "CallTable::append of parsed rows, every extension new"
                        : "CallTable::append of parsed rows, 60 extensions",
               t.wallMs, "");
        std::printf("%-58s %9.1f ns/row\n", "  the appending thread's processor time",
                    t.cpuMs * 1e6 / kCalls);
    }
    std::printf("\n");
    std::filesystem::remove(path);
    std::filesystem::remove(dir / "rows.mdx");
}

// `dbase_bench rows` times only the appends of parsed rows, for a profile of that path.
int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "velmora-dbase-bench";
    fs::create_directories(dir);
    const std::string path = (dir / "calls.dbf").string();
    const Calls calls;
    if (argc > 1 && std::string_view(argv[1]) == "rows") {
        reportCallRows(calls, dir);
        fs::remove_all(dir);
        return 0;
    }

    // 1. Append a million calls; the close writes the last block, the count and the index.
    // Twice: on a virtual machine the first 250 MB a run writes after a pause cost several
    // times more to place in the page cache (a plain dd shows the same), so the second run
    // is the figure of a machine in use.
    Table table({}, &today);
    Clock::time_point start;
    for (int run = 1; run <= 2; ++run) {
        start = Clock::now();
        table.create(path, CallTable::fields(), CallTable::indexes());
        const int date = table.field("Date"), time = table.field("Time"),
                  dlit = table.field("Dlit"), inNum = table.field("In_Num"),
                  extLine = table.field("Ext_Line"), phone = table.field("Phone_Num");
        calls.forEach([&](const Date& d, const std::string& t, const std::string& dl,
                          const std::string& ext, const std::string& line,
                          const std::string& number) {
            table.append();
            table.setDate(date, d);
            table.setText(time, t);
            table.setText(dlit, dl);
            table.setText(inNum, ext);
            table.setText(extLine, line);
            table.setText(phone, number);
            table.post();
        });
        const double posted = msSince(start);
        table.close();
        const double appended = msSince(start);
        if (run == 1) {
            std::printf("dBASE engine, %u calls, %.0f MB table + %.0f MB index\n", kCalls,
                        fs::file_size(path) / 1e6, fs::file_size(dir / "calls.mdx") / 1e6);
        }
        std::printf("\nrun %d%s\n", run, run == 1 ? " (memory the file takes is fresh)" : "");
        report("append + post, rows kept and written in blocks", posted, "");
        report("  ... and close (last block, header count, index file)", appended, "");
        std::printf("%-58s %9.2f M rows/s   goal >= 2 M rows/s\n", "  append rate, close included",
                    kCalls / appended / 1000.0);
    }
    std::printf("\n");
    reportCallRows(calls, dir);

    // 2. Open and count (the page cache holds the file, as it does after an import).
    double openMs = 0, countMs = 0;
    std::size_t count = 0;
    for (int i = 0; i < kRepeats; ++i) {
        Table t({}, &today);
        start = Clock::now();
        t.open(path);
        const double o = msSince(start);
        start = Clock::now();
        count = t.rowCount();
        const double c = msSince(start);
        if (i == 0 || o + c < openMs + countMs) {
            openMs = o;
            countMs = c;
        }
    }
    report("open (header only, the rows are mapped, not read)", openMs, "goal < 50 ms");
    report("count (one look at each row's deletion flag)", countMs, "");
    std::printf("%-58s %9zu rows\n\n", "  rows", count);

    // 3. Filter: the expression, then the weekday callback on the rows that pass it.
    table.open(path);
    const int date = table.field("Date");
    table.setFilterRecord([date](const Table& t, std::uint32_t rec) {
        const std::optional<Date> d = t.date(rec, date);
        return !d || weekdayShown(*d);
    });
    std::size_t shown = 0;
    const double filterMs = best([&] {
        const Clock::time_point s = Clock::now();
        table.setFilter(kExpression);
        table.setFiltered(true);
        shown = table.rowCount();
        return msSince(s);
    });
    report("filter: dates, extensions, lines + weekday callback", filterMs, "goal < 100 ms");
    std::printf("%-58s %9zu rows\n", "  rows shown", shown);
    std::size_t callbackShown = 0;
    const double callbackMs = best([&] {
        const Clock::time_point s = Clock::now();
        table.setFilter("");
        table.setFiltered(true);
        callbackShown = table.rowCount();
        return msSince(s);
    });
    report("filter: weekday callback alone, asked for every row", callbackMs, "");
    table.close();

    // 4. The same filters as SQLite queries over the same rows in memory.
    start = Clock::now();
    const SqliteFilter sqlite(calls);
    const double loadMs = msSince(start);
    std::size_t sqliteShown = 0, sqliteCallbackShown = 0;
    const double queryMs = best([&] {
        const Clock::time_point s = Clock::now();
        sqliteShown = sqlite.run(kQuery).size();
        return msSince(s);
    });
    const double callbackQueryMs = best([&] {
        const Clock::time_point s = Clock::now();
        sqliteCallbackShown = sqlite.run(kCallbackQuery).size();
        return msSince(s);
    });
    std::printf("\nSQLite %s, in memory (loading the rows took %.0f ms)\n", sqlite3_libversion(),
                loadMs);
    report("query: the same conditions, weekday as an SQL function", queryMs, "");
    report("query: the weekday function alone", callbackQueryMs, "");
    std::printf("%-58s %9.1f x\n", "SQLite time / engine time, full filter", queryMs / filterMs);
    std::printf("%-58s %9.1f x\n", "SQLite time / engine time, callback alone",
                callbackQueryMs / callbackMs);
    if (sqliteShown != shown || sqliteCallbackShown != callbackShown) {
        std::printf("MISMATCH: SQLite found %zu and %zu rows, the engine %zu and %zu\n",
                    sqliteShown, sqliteCallbackShown, shown, callbackShown);
        return 1;
    }
    fs::remove_all(dir);
    return 0;
}
