// The import as the person runs it: `velmora-cli create` turning a generated log into a call
// table, its index and its companion file, timed from outside and with its peak resident
// memory read from the child's resource usage. The floor is what merely reading the log and
// writing a file of the table's size costs on the same disk in the same run (`wc -l` on the
// log, `dd` of the table's size). A timing driver rather than Google Benchmark: every figure
// is a whole run of a program, and the figures are printed with their goals.
//
//   import_bench            1M records (best of five runs, with the floor), then peak memory at
//                           5M records and at 5M with a million different extensions
//   import_bench --quick    the 1M figures only
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_log.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using velmora::bench::LogShape;

constexpr int kRepeats = 5;
constexpr double kRatioGoal = 3.0;
constexpr double kMemoryGoalMb = 64.0;

struct Run {
    double seconds = 0;
    double peakMb = 0;
    bool ok = false;
};

// Runs `argv` with its output thrown away; its wall time and peak resident memory. What an
// earlier step left for the disk to write is written first, so that no step pays for another.
Run runProgram(const std::vector<std::string>& argv) {
    std::fflush(stdout);
    ::sync();
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        ::execv(args[0], args.data());
        std::_Exit(127);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    Run r;
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    r.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

double loadAverage() {
    double load[1] = {0};
    return ::getloadavg(load, 1) == 1 ? load[0] : -1;
}

class Bench {
public:
    Bench() {
        fs::create_directories(m_dir / "Bases");
        fs::create_directories(m_dir / "ATC");
    }

    // One import of the log of `shape` into a new table.
    Run import(const LogShape& shape) {
        const std::string log = logOf(shape);
        const std::string atc = (m_dir / "ATC" / (name(shape) + ".atc")).string();
        std::ofstream(atc, std::ios::binary | std::ios::trunc)
            << velmora::bench::benchTemplate(shape);
        removeTable();
        const Run r = runProgram(
            {VELMORA_CLI, "create", "--table", table(), "--template", atc, "--log", log});
        if (!r.ok) std::fprintf(stderr, "velmora-cli create failed on %s\n", log.c_str());
        return r;
    }

    // `wc -l` on the log, then `dd` writing a file of the table's size (`sync` adds fsync).
    double floor(const LogShape& shape, bool sync) {
        const std::uint64_t tableBytes = fs::file_size(table());
        const std::string out = (m_dir / "Bases" / "floor.bin").string();
        fs::remove(out);
        const Run wc = runProgram({"/usr/bin/wc", "-l", logOf(shape)});
        std::vector<std::string> dd = {"/usr/bin/dd",
                                       "if=/dev/zero",
                                       "of=" + out,
                                       "bs=1M",
                                       "count=" + std::to_string((tableBytes + 0xFFFFF) >> 20),
                                       "status=none"};
        if (sync) dd.push_back("conv=fsync");
        const Run write = runProgram(dd);
        fs::remove(out);
        return wc.seconds + write.seconds;
    }

    void removeTable() {
        for (const char* ext : {".dbf", ".mdx", ".prm"})
            fs::remove(m_dir / "Bases" / (std::string("calls") + ext));
    }

private:
    static std::string name(const LogShape& s) {
        return std::to_string(s.records) + "x" + std::to_string(s.extensions);
    }
    std::string logOf(const LogShape& shape) {
        const std::string path = (m_dir / "Logs" / (name(shape) + ".log")).string();
        velmora::bench::makeBenchLog(path, shape);
        return path;
    }
    std::string table() const { return (m_dir / "Bases" / "calls.dbf").string(); }

    fs::path m_dir = fs::temp_directory_path() / "velmora-import-bench";
};

void speed(Bench& bench) {
    const LogShape shape{1'000'000, 900};
    bench.import(shape);  // makes the log and warms the caches
    std::vector<double> imports, floors, syncedFloors, peaks;
    for (int i = 0; i < kRepeats; ++i) {
        const Run r = bench.import(shape);
        imports.push_back(r.seconds);
        peaks.push_back(r.peakMb);
        floors.push_back(bench.floor(shape, false));
        syncedFloors.push_back(bench.floor(shape, true));
    }
    // The machine is shared and its page cache is slow to grow at times: the best of the runs
    // is the figure of each step, with the median beside it.
    const double import = best(imports);
    const double floor = best(floors);
    std::printf("1,000,000 records (%.0f MB log), best and median of %d, load average %.2f\n",
                static_cast<double>(shape.records * shape.recordBytes()) / 1e6, kRepeats,
                loadAverage());
    std::printf("  import            %7.3f s  (median %.3f s)  %10.0f records/s\n", import,
                median(imports), shape.records / import);
    std::printf("  floor             %7.3f s  (median %.3f s)  wc -l + dd of the table's size\n",
                floor, median(floors));
    std::printf("  floor with fsync  %7.3f s  (median %.3f s)  dd conv=fsync, for reference\n",
                best(syncedFloors), median(syncedFloors));
    std::printf("  ratio             %7.2f    goal <= %.0f: %s\n", import / floor, kRatioGoal,
                import / floor <= kRatioGoal ? "met" : "NOT MET");
    std::printf("  peak memory       %7.1f MB goal < %.0f MB: %s\n", median(peaks), kMemoryGoalMb,
                median(peaks) < kMemoryGoalMb ? "met" : "NOT MET");
}

void memory(Bench& bench) {
    for (const LogShape shape : {LogShape{5'000'000, 900}, LogShape{5'000'000, 1'000'000}}) {
        const Run r = bench.import(shape);
        std::printf(
            "%u records, %u extensions: %7.3f s  %10.0f records/s  peak memory %6.1f MB"
            "  goal < %.0f MB: %s  (load average %.2f)\n",
            shape.records, shape.extensions, r.seconds, shape.records / r.seconds, r.peakMb,
            kMemoryGoalMb, r.peakMb < kMemoryGoalMb ? "met" : "NOT MET", loadAverage());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    Bench bench;
    speed(bench);
    if (!quick) memory(bench);
    bench.removeTable();
    return 0;
}
