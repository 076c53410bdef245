// The pricing run on a million visible calls against 10,000 phone codes and five prefixes,
// from opening the table for writing to closing it with every row written. Beside it, the
// code lookup alone through the trie and by scanning the whole cache for every call, the
// rule as first written: the scan is timed on a sample and scaled to the million. The
// engine's edits of every row are timed alone too, since they are most of a first run.
// A timing driver: each figure is the best of a few runs on a fresh copy of the table.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench_call_table.h"
#include "dbase/table.h"
#include "tariff/code_index.h"
#include "tariff/pricing.h"
#include "tariff/pricing_run.h"

namespace {

using namespace velmora;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kRepeats = 3;
constexpr std::size_t kScanSample = 10'000;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double best(int repeats, const std::function<double()>& run) {
    double b = 1e300;
    for (int i = 0; i < repeats; ++i) b = std::min(b, run());
    return b;
}

void report(const char* what, double ms, const char* goal = "") {
    std::printf("%-60s %9.1f ms   %s\n", what, ms, goal);
}

void copyTable(const fs::path& from, const fs::path& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::copy_file(fs::path(from).replace_extension(".mdx"), fs::path(to).replace_extension(".mdx"),
                  fs::copy_options::overwrite_existing);
}

}  // namespace

int main() {
    const fs::path dir = fs::temp_directory_path() / "velmora-pricing-bench";
    const fs::path pristine = bench::benchCallTable(dir);
    const fs::path work = dir / "work.dbf";
    const std::vector<CCodes> prefixes = bench::benchPrefixes();
    const std::vector<TnCodes> codes = bench::benchCodes();
    const SystemFormats formats;
    std::printf("pricing %u visible calls, %zu phone codes, %zu prefixes, %.0f MB table\n\n",
                bench::kCalls, codes.size(), prefixes.size(), fs::file_size(pristine) / 1e6);

    const double buildMs = best(kRepeats, [&] {
        const Clock::time_point s = Clock::now();
        const Tariff tariff(prefixes, codes, 1.5, formats, ':');
        return msSince(s);
    });
    report("tariff: code trie built from the cache", buildMs);

    // The whole run: reference data, open for writing, price and write every row, close.
    PricingResult result;
    const auto run = [&] {
        const Clock::time_point s = Clock::now();
        const Tariff tariff(prefixes, codes, 1.5, formats, ':');
        Table table(formats, &velmora::today);
        table.open(work.string(), OpenMode::Writable);
        result = priceTable(table, tariff, [](int) {});
        table.close();
        return msSince(s);
    };
    double firstMs = 1e300;
    for (int i = 0; i < kRepeats; ++i) {
        copyTable(pristine, work);
        firstMs = std::min(firstMs, run());
    }
    report("run over unpriced calls (every row rewritten)", firstMs, "goal < 1000 ms");
    std::printf("%-60s %9zu rows rewritten, %zu unreadable\n", "", result.rewritten,
                result.unreadableDurations);
    // What the engine's edits cost by themselves: the same two texts into every row, the
    // rows gathered into blocks of in-place rewrites.
    double editsMs = 1e300;
    for (int i = 0; i < kRepeats; ++i) {
        copyTable(pristine, work);
        Table table(formats, &velmora::today);
        table.open(work.string(), OpenMode::Writable);
        const int cost = table.field("Cost"), place = table.field("Place");
        const RowList rows = table.rows();
        const Clock::time_point s = Clock::now();
        for (const std::uint32_t record : rows) {
            table.edit(record);
            table.setText(cost, "12,5");
            table.setText(place, "Moscow");
            table.post();
        }
        table.close();
        editsMs = std::min(editsMs, msSince(s));
    }
    report("  of which the engine's edit + post of every row", editsMs);
    // One call in ten shown, as a filter leaves them: the rows between the priced ones join
    // their blocks with their own bytes.
    double tenthMs = 1e300;
    for (int i = 0; i < kRepeats; ++i) {
        copyTable(pristine, work);
        const Clock::time_point s = Clock::now();
        const Tariff tariff(prefixes, codes, 1.5, formats, ':');
        Table table(formats, &velmora::today);
        table.setFilterRecord([](const Table&, std::uint32_t record) { return record % 10 == 0; });
        table.setFiltered(true);
        table.open(work.string(), OpenMode::Writable);
        result = priceTable(table, tariff, [](int) {});
        table.close();
        tenthMs = std::min(tenthMs, msSince(s));
    }
    report("run over one call in ten (a filter shows them)", tenthMs);
    std::printf("%-60s %9zu rows rewritten\n", "", result.rewritten);
    const double againMs = best(kRepeats, run);
    report("run again over the priced calls (nothing to write)", againMs);
    std::printf("%-60s %9zu rows rewritten\n\n", "", result.rewritten);

    // The code lookup alone, over the rest of each long-distance number.
    Table table(formats, &velmora::today);
    table.open(work.string());
    const int phone = table.field("Phone_Num");
    const Tariff tariff(prefixes, codes, 1.5, formats, ':');
    std::vector<std::string> rests;
    for (const std::uint32_t record : table.rows()) {
        const std::string_view number = table.view(record, phone);
        if (const auto p = tariff.matchPrefix(number)) {
            rests.emplace_back(number.substr(prefixes[*p].code.size()));
        }
    }
    table.close();
    const CodeIndex index(codes);
    std::size_t found = 0;
    const double trieMs = best(kRepeats, [&] {
        const Clock::time_point s = Clock::now();
        found = 0;
        for (const std::string& rest : rests) found += index.find(rest).has_value();
        return msSince(s);
    });
    const std::size_t sample = std::min(kScanSample, rests.size());
    std::size_t mismatches = 0;
    const double scanSampleMs = best(1, [&] {
        const Clock::time_point s = Clock::now();
        for (std::size_t i = 0; i < sample; ++i) {
            mismatches += longestCodeByScan(codes, rests[i]) != index.find(rests[i]);
        }
        return msSince(s);
    });
    const double scanMs = scanSampleMs * static_cast<double>(rests.size()) / sample;
    std::printf("code lookups: %zu long-distance calls, %zu found\n", rests.size(), found);
    report("  through the trie", trieMs);
    report("  scanning the cache, scaled from a sample of 10,000", scanMs);
    report("run with the scanning lookup, estimated", firstMs - trieMs + scanMs);
    std::printf("%-60s %9.0f x\n", "  scanning / trie, whole run",
                (firstMs - trieMs + scanMs) / firstMs);
    if (mismatches != 0) {
        std::printf("MISMATCH: trie and scan differ on %zu of %zu numbers\n", mismatches, sample);
        return 1;
    }
    fs::remove(work);
    fs::remove(fs::path(work).replace_extension(".mdx"));
    return 0;
}
