// The production index under a million-call import: the in-memory inserts an append costs,
// the one rewrite of the file at the end, and reading it back for the next update.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "dbase/index_def.h"
#include "dbase/mdx_index.h"
#include "import/call_table.h"

namespace {

using velmora::MdxIndex;

// The call table's index, on the extension number.
const velmora::IndexDef& kIndex = velmora::CallTable::indexes()[0];
constexpr int kKeyWidth = velmora::callColumnOf(velmora::CallColumn::In_Num).width;

constexpr std::uint32_t kRows = 1000000;

// Extension numbers as an exchange logs them, `distinct` of them, blank-padded to their width.
std::vector<std::string> callKeys(std::uint32_t distinct = 400) {
    std::mt19937 random(3);
    std::vector<std::string> keys;
    keys.reserve(kRows);
    for (std::uint32_t r = 0; r < kRows; ++r) {
        std::string key = std::to_string(100 + random() % distinct);
        key.resize(kKeyWidth, ' ');
        keys.push_back(std::move(key));
    }
    return keys;
}

std::string benchPath() {
    const auto dir = std::filesystem::temp_directory_path() / "velmora-mdx-bench";
    std::filesystem::create_directories(dir);
    return (dir / "calls.mdx").string();
}

void filledIndex(MdxIndex& index, const std::string& path, const std::vector<std::string>& keys) {
    MdxIndex::create(path, "calls", {{kIndex.name, kIndex.field, kKeyWidth, kIndex.unique}}, 0xC9,
                     velmora::today());
    index.open(path, true, 0);
    for (std::uint32_t r = 0; r < keys.size(); ++r) index.insert(0, keys[r], r + 1);
}

void BM_InsertMillionCallKeys(benchmark::State& state) {
    const std::vector<std::string> keys = callKeys(static_cast<std::uint32_t>(state.range(0)));
    const std::string path = benchPath();
    for (auto _ : state) {
        MdxIndex index;
        filledIndex(index, path, keys);
        state.PauseTiming();
        index.close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
// A few hundred extensions, and the worst case of a different key in every row.
BENCHMARK(BM_InsertMillionCallKeys)->Arg(400)->Arg(kRows)->Unit(benchmark::kMillisecond);

void BM_WriteMillionEntryFile(benchmark::State& state) {
    const std::vector<std::string> keys = callKeys(static_cast<std::uint32_t>(state.range(0)));
    const std::string path = benchPath();
    for (auto _ : state) {
        state.PauseTiming();
        MdxIndex index;
        filledIndex(index, path, keys);
        state.ResumeTiming();
        index.close();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_WriteMillionEntryFile)->Arg(400)->Arg(kRows)->Unit(benchmark::kMillisecond);

void BM_ReadMillionEntryFile(benchmark::State& state) {
    const std::string path = benchPath();
    {
        MdxIndex index;
        filledIndex(index, path, callKeys());
        index.close();
    }
    for (auto _ : state) {
        MdxIndex index;
        index.open(path, false, kRows);
        benchmark::DoNotOptimize(index.highestRecord());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReadMillionEntryFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
