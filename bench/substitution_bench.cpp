// Substituted columns: what binding a slot costs (the table read and its lookups built once)
// and what a grid cell of a substituted column costs afterwards, for slot tables of 10 to
// 100,000 rows. The cell's cost must not grow with the slot table: no cell scans it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dbase/table.h"
#include "import/call_columns.h"
#include "import/call_table.h"
#include "substitution/binding_slots.h"
#include "substitution/call_cells.h"
#include "substitution/substitution_table.h"

namespace {

using namespace velmora;

// Each grid benchmark reads every one of these rows per iteration, so its items processed is
// iterations times kCalls.
constexpr int kCalls = 100'000;

// Passed wherever a table takes a function for today's date, so that every run of the benchmark
// gets the same date.
Date fixedToday() { return Date{2003, 3, 20}; }

std::filesystem::path benchFolder() {
    // The static lambda runs on the first call only, so the folder is created once per process and
    // later calls return the same path; its files outlive the process.
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / "velmora_substitution_bench";
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

/// kCalls calls from 1,000 extensions; made once.
std::string callTable() {
    const std::string path = (benchFolder() / "calls.dbf").string();
    // An existing file is reused without looking at its contents, so changing kCalls or the fields
    // takes effect only after the file is deleted.
    if (std::filesystem::exists(path)) return path;
    Table table({}, fixedToday);
    table.create(path, CallTable::fields(), CallTable::indexes());
    const int inNum = table.field("In_Num");
    for (int i = 0; i < kCalls; ++i) {
        table.append();
        // Since 7919 has no factor 2 or 5, i*7919 mod 1000 runs through all 1000 residues in any
        // 1000 consecutive calls, so each extension 1000..1999 gets exactly 100 calls; e.g. i=1
        // gives 1919.
        table.setText(inNum, std::to_string(1000 + (i * 7919) % 1000));
        table.post();
    }
    table.close();
    return path;
}

/// A slot table of `rows` extensions with their names; made once per size.
std::string slotTable(int rows) {
    const std::string path = (benchFolder() / ("names" + std::to_string(rows) + ".dbf")).string();
    if (std::filesystem::exists(path)) return path;
    std::vector<KeyValue> pairs;
    // Keys run from 1000 upward: with 10 rows only extensions 1000..1009 get a name, with 1,000
    // every call's extension has one, and with 100,000 most keys match no call.
    for (int i = 0; i < rows; ++i)
        pairs.push_back({std::to_string(1000 + i), "Department " + std::to_string(i)});
    writePairs(path, pairs, PairWrite::Replace, fixedToday);
    return path;
}

// Looks the column up by name in kCallColumns; a name that is not there gives column 0.
std::size_t gridColumn(std::string_view name) {
    for (std::size_t i = 0; i < kCallColumns.size(); ++i)
        if (kCallColumns[i].name == name) return i;
    return 0;
}

void BindSlot(benchmark::State& state) {
    const std::string path = slotTable(static_cast<int>(state.range(0)));
    BindingSlots bindings;
    // Rebinds slot 0 to the same file each iteration, so one iteration is one whole read of the
    // table plus building its lookups; items are counted in slot rows.
    for (auto _ : state) bindings.bind(0, path);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel("rows of the slot table");
}

void SubstitutedCells(benchmark::State& state) {
    CallTable calls({}, fixedToday);
    calls.openForReading(callTable());
    BindingSlots bindings;
    // Binding and refresh happen before the timed loop, so the loop measures only cell texts.
    bindings.bind(0, slotTable(static_cast<int>(state.range(0))));
    CallCells cells(calls, bindings);
    cells.refresh();
    const std::size_t calc = gridColumn("Calc");
    std::size_t shown = 0;
    for (auto _ : state) {
        for (std::size_t row = 0; row < kCalls; ++row) shown += cells.text(row, calc).size();
    }
    benchmark::DoNotOptimize(shown);
    state.SetItemsProcessed(state.iterations() * kCalls);
    state.SetLabel("cells of the Calc column");
}

void SourceCells(benchmark::State& state) {
    CallTable calls({}, fixedToday);
    calls.openForReading(callTable());
    BindingSlots bindings;
    // No slot is bound here, so this gives the cost of a plain source cell to compare the
    // substituted cells against.
    CallCells cells(calls, bindings);
    cells.refresh();
    const std::size_t inNum = gridColumn("In_Num");
    std::size_t shown = 0;
    for (auto _ : state) {
        for (std::size_t row = 0; row < kCalls; ++row) shown += cells.text(row, inNum).size();
    }
    benchmark::DoNotOptimize(shown);
    state.SetItemsProcessed(state.iterations() * kCalls);
    state.SetLabel("cells of the In_Num column, for scale");
}

BENCHMARK(BindSlot)->Arg(10)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(SubstitutedCells)->Arg(10)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(SourceCells)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
