// Imports a generated log of 1,000,000 calls (about 100 MB) through a realistic template,
// from the log to the finished .dbf and .prm, and times `wc -l` on the same log for scale.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

#include "commands/call_database.h"
#include "commands/null_view.h"

namespace {

namespace fs = std::filesystem;
using velmora::Answer;

constexpr int kCalls = 1'000'000;

// date, time, duration, extension, trunk line, dialled number with two parameters, account.
constexpr const char* kTemplate =
    "0\n8\n1\n1\n.DD.MM.YY\n"
    "9\n5\n2\n1\n:HH:NN\n"
    "15\n8\n3\n0\n:HH:NN:SS\n"
    "24\n4\n4\n0\n"
    "29\n3\n5\n0\n"
    "33\n24\n6\n0\n2\n"
    "0\n8\n0\nI\nIN\n"
    "2\n5\n\n \nP p F f * # \n"
    "58\n6\n7\n0\n"
    "65\n12\n10\n0\n";

class BenchPrompts : public velmora::Prompts {
public:
    explicit BenchPrompts(std::deque<std::string> files) : m_files(std::move(files)) {}
    Answer message(const std::string& text, const std::string& caption, velmora::Buttons) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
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
        std::string f = m_files.front();
        m_files.pop_front();
        return f;
    }
    std::deque<std::string> m_files;
};

struct Fixture {
    fs::path dir = fs::temp_directory_path() / "velmora-import-bench";
    std::string log = (dir / "Logs/pbx.log").string();
    std::string atc = (dir / "ATC/pbx.atc").string();

    Fixture() {
        fs::create_directories(dir / "Logs");
        fs::create_directories(dir / "ATC");
        fs::create_directories(dir / "Bases");
        std::ofstream(atc, std::ios::binary) << kTemplate;
        if (fs::exists(log) && fs::file_size(log) > 90'000'000) return;
        std::ofstream out(log, std::ios::binary);
        char line[160];
        for (int i = 0; i < kCalls; ++i) {
            const int n = std::snprintf(
                line, sizeof line,
                "%02d.%02d.03 %02d:%02d %02d:%02d:%02d %04d %03d %-24s %06d Office %-5d %-18s\r\n",
                1 + i % 28, 1 + i / 28 % 12, i / 60 % 24, i % 60, i / 3600 % 2, i / 60 % 60, i % 60,
                100 + i % 900, i % 32, i % 3 ? "I 8P495*1234567" : "  89161234567", i % 999983,
                i % 7, "");
            out.write(line, n);
        }
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ImportLog(benchmark::State& st) {
    Fixture& f = fixture();
    long long rows = 0;
    for (auto _ : st) {
        const std::string table = (f.dir / "Bases/calls.dbf").string();
        fs::remove(table);
        velmora::AppState state;
        BenchPrompts prompts({table, f.atc, f.log});
        velmora::NullView view;
        const auto outcome = velmora::createDatabase(state, prompts, view);
        state.callTable.close();
        if (outcome != velmora::CreateOutcome::Complete) st.SkipWithError("import failed");
        rows = view.callCount();
    }
    st.counters["records/s"] = benchmark::Counter(static_cast<double>(kCalls),
                                                  benchmark::Counter::kIsIterationInvariantRate);
    st.counters["rows"] = static_cast<double>(rows);
    st.counters["log MB"] = static_cast<double>(fs::file_size(f.log)) / 1e6;
}
BENCHMARK(BM_ImportLog)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_WcL(benchmark::State& st) {
    const std::string cmd = "wc -l " + fixture().log + " > /dev/null";
    for (auto _ : st) {
        if (std::system(cmd.c_str()) != 0) st.SkipWithError("wc failed");
    }
}
BENCHMARK(BM_WcL)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
