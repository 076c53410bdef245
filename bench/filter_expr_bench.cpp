// Filtering a million calls: the expression the filter bar builds from a date range, a list of
// extensions and a range of trunk lines, with and without the per-row weekday test, over call
// records laid out as the call table stores them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dbase/filter_expr.h"
#include "import/call_table.h"

namespace {

using namespace velmora;

constexpr std::uint32_t kCalls = 1'000'000;
constexpr const char* kExpression =
    "(Date>='01.03.2003')and(Date<='30.09.2003')"
    "and((In_Num='101')or(In_Num='105')or(In_Num='117')or(In_Num='150'))"
    "and(Ext_Line>='10')and(Ext_Line<='20')";

std::vector<FieldLayout> callFields() {
    std::vector<FieldLayout> fields;
    // Offsets start at 1, so byte 0 of each record comes before the first field and the date
    // digits sit at bytes 1 to 8.
    int offset = 1;
    for (const FieldDef& def : CallTable::fields()) {
        fields.push_back({def, offset});
        offset += def.length;
    }
    return fields;
}

struct CallRecords {
    std::vector<FieldLayout> fields = callFields();
    // A record ends where its last field ends, so its length counts byte 0 as well.
    std::size_t length = static_cast<std::size_t>(fields.back().offset + fields.back().def.length);
    std::vector<char> bytes;

    // The buffer starts as blanks, and put copies only the text, so a shorter value is left
    // blank-padded to the right.
    CallRecords() : bytes(length * kCalls, ' ') {
        const auto put = [&](std::uint32_t row, int field, const std::string& text) {
            text.copy(&bytes[row * length + static_cast<std::size_t>(fields[field].offset)],
                      text.size());
        };
        std::uint32_t seed = 12345;
        // This is a fixed-seed linear congruential generator, so every run builds the same
        // records; the draws below use its top bits (>> 16) because its low bits repeat over short
        // cycles.
        const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
        for (std::uint32_t row = 0; row < kCalls; ++row) {
            const int month = static_cast<int>(next() >> 16) % 12 + 1;
            // Days stop at 28, so every month and day pair is a valid date.
            const int day = static_cast<int>(next() >> 16) % 28 + 1;
            char date[9];
            std::snprintf(date, sizeof date, "2003%02d%02d", month, day);
            put(row, 0, date);
            put(row, 1, "12:34:56");
            put(row, 2, "0:01:23");
            // Extensions are drawn from 100 to 159, so the four the expression lists are among
            // them.
            put(row, 3, std::to_string(100 + (next() >> 16) % 60));
            put(row, 4, std::to_string(1 + (next() >> 16) % 30));
            put(row, 5, "84951234567");
        }
    }

    // Record numbers are 1-based: record 1 starts at byte 0.
    const char* at(std::uint32_t number) const { return &bytes[(number - 1) * length]; }
};

const CallRecords& records() {
    // The million records are built once, on first use, outside any timed loop, and both filter
    // benchmarks share them.
    static const CallRecords calls;
    return calls;
}

// The weekday test of the record filter: a call on a Sunday is hidden.
bool notOnSunday(const char* record) {
    const auto digits = [record](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) value = value * 10 + (record[i] - '0');
        return value;
    };
    int y = digits(1, 4), m = digits(5, 2);
    const int d = digits(7, 2);
    // Zeller's congruence counts January and February as months 13 and 14 of the year before.
    if (m < 3) {
        m += 12;
        --y;
    }
    // Zeller's result is 0 for Saturday and 1 for Sunday; for 02.03.2003 the sum is 2 + 10 + 2003
    // + 500 - 20 + 5 = 2500, and 2500 % 7 = 1, a Sunday.
    return (d + 13 * (m + 1) / 5 + y + y / 4 - y / 100 + y / 400) % 7 != 1;  // 1: Sunday
}

void runFilter(benchmark::State& state, bool withRowFilter) {
    const CallRecords& calls = records();
    // The expression is parsed once, before the loop, so the loop times only its evaluation.
    const FilterExpr expr = FilterExpr::parse(kExpression, calls.fields, {}, 2003);
    const auto recordAt = [&calls](std::uint32_t n) { return calls.at(n); };
    // Left empty, this is the case with no weekday test.
    std::function<bool(std::uint32_t)> rowFilter;
    if (withRowFilter) rowFilter = [&calls](std::uint32_t n) { return notOnSunday(calls.at(n)); };
    std::size_t visible = 0;
    for (auto _ : state) {
        const auto rows = visibleRecords(&expr, rowFilter, kCalls, recordAt);
        visible = rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    // The count comes from the last pass, so the two filter benchmarks can be checked against each
    // other.
    state.counters["visible"] = static_cast<double>(visible);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kCalls);
}

void BM_FilterMillionCalls(benchmark::State& state) { runFilter(state, false); }
void BM_FilterMillionCallsWithRowFilter(benchmark::State& state) { runFilter(state, true); }

void BM_ParseExpression(benchmark::State& state) {
    const auto fields = callFields();
    for (auto _ : state) {
        benchmark::DoNotOptimize(FilterExpr::parse(kExpression, fields, {}, 2003));
    }
}

BENCHMARK(BM_FilterMillionCalls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterMillionCallsWithRowFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseExpression)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
