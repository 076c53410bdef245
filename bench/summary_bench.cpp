// The summary of a million visible calls: grouped by extension (60 groups), by the names a
// bound slot gives the extensions (six departments, a third of the extensions unnamed), by
// direction and by dialled number (nearly every call its own group, the worst case); then what
// the window and the command line do with the dialled numbers' groups. Goal: under 300 ms for
// a million visible calls.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench_call_table.h"
#include "dbase/table.h"
#include "output/call_summary.h"
#include "output/summary_model.h"
#include "substitution/binding_slots.h"
#include "substitution/substitution_table.h"

namespace {

using namespace velmora;
namespace fs = std::filesystem;

const fs::path kDir = fs::temp_directory_path() / "velmora-pricing-bench";

struct Fixture {
    Fixture() : table({}, &velmora::today) {
        table.open(bench::benchCallTable(kDir));
        std::vector<KeyValue> names;
        for (int ext = 100; ext < 140; ++ext) {
            names.push_back({std::to_string(ext), "Dept " + std::to_string(ext % 6)});
        }
        const std::string slot = (kDir / "departments.dbf").string();
        writePairs(slot, names, PairWrite::Replace, &velmora::today);
        bindings.bind(0, slot);
    }
    Table table;
    BindingSlots bindings;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void summarize(benchmark::State& state, OutputColumn column, bool bound) {
    Fixture& f = fixture();
    std::size_t groups = 0;
    for (auto _ : state) {
        const CallSummary summary =
            summarizeCalls(f.table, column, bound ? &f.bindings : nullptr, ',');
        groups = summary.groups.size();
        benchmark::DoNotOptimize(summary.totals);
    }
    state.counters["calls"] = static_cast<double>(f.table.rowCount());
    state.counters["groups"] = static_cast<double>(groups);
}

void BM_SummaryByExtension(benchmark::State& s) { summarize(s, OutputColumn::In_Num, false); }
void BM_SummaryByBoundExtension(benchmark::State& s) { summarize(s, OutputColumn::In_Num, true); }
void BM_SummaryByDirection(benchmark::State& s) { summarize(s, OutputColumn::Dir, false); }
void BM_SummaryByDialledNumber(benchmark::State& s) {
    summarize(s, OutputColumn::Phone_Num, false);
}

// The window opened (by extension) and switched to the dialled numbers: grouped, sorted by
// calls, charts made and the rows a screen shows read.
void BM_SummaryWindowByDialledNumber(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        SummaryActions actions;
        actions.summarize = [&](OutputColumn column) {
            return summarizeCalls(f.table, column, nullptr, ',');
        };
        SummaryModel model(std::move(actions), SystemFormats{}, ':');
        model.chooseColumn(2);
        for (std::size_t row = 0; row < 40; ++row) benchmark::DoNotOptimize(model.row(row));
    }
}

// velmora-cli summary --by Phone_Num (and the CSV export): every line written out.
void BM_SummaryLinesByDialledNumber(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        const CallSummary summary = summarizeCalls(f.table, OutputColumn::Phone_Num, nullptr, ',');
        const std::vector<SummaryLine> lines =
            summaryLines(summary, sortedGroups(summary, {}), SummaryNumberFormat{});
        benchmark::DoNotOptimize(lines.data());
    }
}

BENCHMARK(BM_SummaryByExtension)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryByBoundExtension)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryByDirection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryByDialledNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryWindowByDialledNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryLinesByDialledNumber)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
