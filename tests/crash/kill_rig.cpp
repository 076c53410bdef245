/*
 * Runs velmora-cli as a forked child, optionally sends it SIGKILL after a delay, then reaps it and
 * reports how long it ran and whether it exited cleanly. killPoint spreads kill delays over the
 * duration of an earlier run that was not killed. The row readers read a table back in two ways:
 * in-process through the engine, and through a python3 dbfread child whose output is split into
 * lines. The index and temporary-file checks look at what a kill left on disk.
 */
#include "crash/kill_rig.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "dbase/mdx_index.h"
#include "dbase/table.h"
#include "support/external_tool.h"
#include "support/fixed_today.h"

namespace velmora::test {

int fromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    // std::atoi gives 0 for text that is not a number, so a variable that is set but unreadable
    // yields 0 rather than the fallback.
    return value ? std::atoi(value) : fallback;
}

CliRun runCli(const std::vector<std::string>& args, std::optional<Clock::duration> killAfter) {
    const auto started = Clock::now();
    const pid_t pid = ::fork();
    // Only the child takes this branch. If execv fails, the child exits with 127, which the parent
    // reports as not succeeded.
    if (pid == 0) {
        std::vector<std::string> a = args;
        a.insert(a.begin(), VELMORA_CLI);
        std::vector<char*> argv;
        for (std::string& s : a) argv.push_back(s.data());
        argv.push_back(nullptr);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // The child stays a zombie until waitpid runs, so killing a child that has already ended has
    // no effect.
    if (killAfter) {
        std::this_thread::sleep_for(*killAfter);
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by SIGKILL fails WIFEXITED, so a killed run never counts as succeeded.
    return {Clock::now() - started, WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

Clock::duration killPoint(Clock::duration whole, int k, int kills, std::mt19937& random) {
    // For example, with whole 1 s, k 3 and kills 12, the delay is 250 ms plus 0 to 2 ms of jitter
    // minus 1 ms, so 249 to 251 ms.
    const auto at = whole * k / kills + std::chrono::microseconds(random() % 2000) -
                    std::chrono::milliseconds(1);
    return std::max<Clock::duration>(at, std::chrono::microseconds(200));
}

std::vector<std::string> engineRows(const std::string& table, std::string_view date) {
    Table t({}, fixedToday);
    t.open(table);
    std::vector<std::string> rows;
    const int inNum = t.field("In_Num");
    const int dateField = t.field("Date");
    // Records are numbered from 1. The first bad record stops the scan, and the rows before it are
    // still returned.
    for (std::uint32_t r = 1; r <= t.recordCount(); ++r) {
        if (t.isDeleted(r) || t.view(r, dateField) != date) {
            ADD_FAILURE() << "row " << r << " is not a whole call";
            break;
        }
        rows.emplace_back(t.view(r, inNum));
    }
    return rows;
}

std::vector<std::string> dbfreadRows(const std::string& table) {
    const ToolResult run = runTool(
        "/usr/bin/python3 -c 'import sys, dbfread\n"
        "for r in dbfread.DBF(sys.argv[1], raw=True): "
        "print(r[\"In_Num\"].decode(\"cp1251\").rstrip())' " +
        shellQuoted(table) + " 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<std::string> rows;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    return rows;
}

void checkIndexCovers(const std::string& table, const std::string& mdx, std::size_t rows) {
    std::ifstream in(table, std::ios::binary);
    in.seekg(28);
    // A header byte of 0 means the table claims no index, so there is nothing to check.
    if (in.get() == 0) return;  // no index claimed: other readers go without
    MdxIndex index;
    index.open(mdx, false);
    std::size_t entries = 0;
    for (const auto& [key, record] : index.walk(0)) {
        // An ASSERT in a void function returns at once, which leaves the count unchecked.
        ASSERT_LE(record, rows) << "an index entry past the rows";
        ++entries;
    }
    EXPECT_EQ(entries, rows) << "the index claimed covers every row";
}

void checkNoTemporaryFiles(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

}  // namespace velmora::test
