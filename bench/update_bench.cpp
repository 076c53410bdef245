// "Обновить..." on a call table of 1,000,000 calls whose log grew by a thousand calls, and
// on one whose log has not grown: what a nightly update costs once the table is large. The
// table is made once from a generated log (about 33 MB) and kept in the temporary folder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

#include "commands/call_database.h"
#include "commands/database_update.h"
#include "commands/null_view.h"

namespace {

namespace fs = std::filesystem;
using velmora::Answer;

constexpr int kCalls = 1'000'000;
constexpr int kGrowth = 1'000;
// Offsets 0-7 date, 9-13 time, 15-19 extension, 21-31 dialled number.
constexpr const char* kTemplate =
    "0\n8\n1\n1\n/DD/MM/YY\n9\n5\n2\n0\n:HH:NN\n15\n5\n4\n0\n21\n11\n5\n0\n";

// Answers the file choices from a list and prints every message but the one an unchanged
// log gives.
class BenchPrompts : public velmora::Prompts {
public:
    std::deque<std::string> files;
    Answer message(const std::string& text, const std::string& caption, velmora::Buttons) override {
        if (text != "Файл лога не обновлялся!") {
            std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        }
        return Answer::Yes;
    }
    std::optional<std::string> chooseOpenFile(const velmora::FileChoice&) override {
        return next();
    }
    std::optional<std::string> chooseSaveFile(const velmora::FileChoice&) override {
        return next();
    }
    void setProgress(int) override {}
    void showError(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }

private:
    std::optional<std::string> next() {
        if (files.empty()) return std::nullopt;
        std::string f = files.front();
        files.pop_front();
        return f;
    }
};

std::string calls(int from, int count) {
    std::string log;
    char line[64];
    for (int i = from; i < from + count; ++i) {
        const int n =
            std::snprintf(line, sizeof line, "%02d/%02d/03 %02d:%02d %05d %011d\r\n", 1 + i % 28,
                          1 + i / 28 % 12, i / 60 % 24, i % 60, 10000 + i % 90000, 891600000 + i);
        log.append(line, static_cast<std::size_t>(n));
    }
    return log;
}

// A database of kCalls calls, open, and its log; made once per process.
struct Database {
    fs::path dir = fs::temp_directory_path() / "velmora-update-bench";
    std::string log = (dir / "Logs/pbx.log").string();
    std::string table = (dir / "Bases/calls.dbf").string();
    velmora::AppState state;
    BenchPrompts prompts;
    velmora::NullView view;
    int written = kCalls;

    Database() {
        fs::remove_all(dir);
        for (const char* sub : {"Logs", "ATC", "Bases"}) fs::create_directories(dir / sub);
        const std::string atc = (dir / "ATC/a.atc").string();
        std::ofstream(atc, std::ios::binary) << kTemplate;
        {
            std::ofstream out(log, std::ios::binary);
            for (int i = 0; i < kCalls; i += 100'000) out << calls(i, 100'000);
        }
        prompts.files = {table, atc, log};
        velmora::createDatabase(state, prompts, view);
    }
    ~Database() {
        state.callTable.close();
        fs::remove_all(dir);
    }

    void grow() {
        std::ofstream(log, std::ios::binary | std::ios::app) << calls(written, kGrowth);
        written += kGrowth;
    }
};

Database& database() {
    static Database db;
    return db;
}

void BM_UpdateAddingAThousandCalls(benchmark::State& st) {
    Database& db = database();
    for (auto _ : st) {
        st.PauseTiming();
        db.grow();
        st.ResumeTiming();
        if (velmora::updateDatabase(db.state, db.prompts, db.view) !=
            velmora::UpdateOutcome::Updated) {
            st.SkipWithError("the update did not store the new calls");
        }
    }
    st.counters["table_rows"] = static_cast<double>(db.view.callCount());
    st.counters["calls_per_run"] = kGrowth;
}
BENCHMARK(BM_UpdateAddingAThousandCalls)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_UpdateWithNothingNew(benchmark::State& st) {
    Database& db = database();
    for (auto _ : st) {
        if (velmora::updateDatabase(db.state, db.prompts, db.view) !=
            velmora::UpdateOutcome::NothingNew) {
            st.SkipWithError("the log was taken as grown");
        }
    }
}
BENCHMARK(BM_UpdateWithNothingNew)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
