// What leaves Velmora, on a million-call table: the CSV export of all million visible rows,
// and the report's preparation (count, total and the page layout of every page, built page
// by page as the preview paints them) for 100,000 visible rows. A timing driver: each figure
// is the best of a few runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "bench_call_table.h"
#include "dbase/table.h"
#include "output/call_report.h"
#include "output/csv_export.h"
#include "output/report_layout.h"

namespace {

using namespace velmora;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kRepeats = 3;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double best(const std::function<double()>& run) {
    double b = 1e300;
    for (int i = 0; i < kRepeats; ++i) b = std::min(b, run());
    return b;
}

void report(const char* what, double ms, const char* goal = "") {
    std::printf("%-60s %9.1f ms   %s\n", what, ms, goal);
}

}  // namespace

int main() {
    const fs::path dir = fs::temp_directory_path() / "velmora-pricing-bench";
    const std::string path = bench::benchCallTable(dir);
    const std::string csv = (dir / "calls.csv").string();
    const SystemFormats formats;
    Table table(formats, &velmora::today);
    table.open(path);
    std::printf("output of a %zu-call table\n\n", table.rowCount());

    CsvResult result;
    const double csvMs = best([&] {
        const Clock::time_point s = Clock::now();
        result = exportCsv(table, csv, [](int) {});
        return msSince(s);
    });
    if (result.status != CsvStatus::Written) {
        std::printf("export failed: %s\n", result.reason.c_str());
        return 1;
    }
    report("CSV export of every visible row", csvMs, "goal < 1000 ms");
    std::printf("%-60s %9zu rows, %.0f MB\n\n", "", result.rows, fs::file_size(csv) / 1e6);
    fs::remove(csv);

    // One row in ten shown, as a filter would leave them; the filter pass itself is the
    // filter's cost, paid when the grid shows the count, so it runs before the clock.
    table.setFilterRecord([](const Table&, std::uint32_t record) { return record % 10 == 0; });
    table.setFiltered(true);
    const std::size_t shown = table.rowCount();

    ReportTotals totals;
    const double totalsMs = best([&] {
        const Clock::time_point s = Clock::now();
        totals = reportTotals(table, formats.decimalSeparator);
        return msSince(s);
    });
    std::size_t pages = 0, texts = 0;
    const double layoutMs = best([&] {
        const Clock::time_point s = Clock::now();
        const ReportLabels labels{countLabel(totals.count),
                                  totalLabel(totals.total, formats.decimalSeparator),
                                  reportStamp({2003, 3, 1}, {9, 5, 7, 0}, formats, ':')};
        const CallReportLines lines(table, {false, false, false});
        pages = texts = 0;
        for (const ReportPagePlan& plan : planReportPages(lines.size())) {
            const ReportPage page = layoutReportPage(plan, lines, labels);
            ++pages;
            texts += page.texts.size();
        }
        return msSince(s);
    });
    std::printf("report over %zu visible rows\n", shown);
    report("  count and total", totalsMs);
    report("  page layout, page by page", layoutMs);
    report("report preparation", totalsMs + layoutMs, "goal < 1000 ms");
    std::printf("%-60s %9zu pages, %zu texts, %s\n", "", pages, texts,
                totalLabel(totals.total, formats.decimalSeparator).c_str());
    return 0;
}
