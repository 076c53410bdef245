// Kills `velmora-cli create` (a new table, and rows added to one) at many points of an
// import and checks what the kill left: the table opens in the engine and in dbfread, every
// row is a whole call of the log in order, the index covers the rows whenever the table
// claims it, the companion file (when there is one) points at a record boundary no further
// than the rows stored, and the next write to the table leaves a whole index and no
// temporary file.
//
// VELMORA_CRASH_CALLS (calls in the log) and VELMORA_CRASH_KILLS (kills per case) make it a
// longer soak: scripts/crash_soak.sh.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "crash/kill_rig.h"
#include "import/call_table.h"
#include "import/companion_file.h"
#include "platform/file_time.h"
#include "support/fixed_today.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using test::Clock;

constexpr const char* kTemplate = "0\n8\n1\n1\n.DD.MM.YY\n9\n6\n4\n0\n";
constexpr std::int64_t kRecordBytes = 17;  // "15.03.03 100000\r\n"

// The extension of call `i` of the log: six digits, one per call.
std::string extension(std::int64_t i) { return std::to_string(100000 + i); }

class CreateKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls = test::fromEnvironment("VELMORA_CRASH_CALLS", 25000);
        kills = test::fromEnvironment("VELMORA_CRASH_KILLS", 12);
        templatePath = dir.write("a.atc", kTemplate);
        std::string log;
        for (int i = 0; i < calls; ++i) log += "15.03.03 " + extension(i) + "\r\n";
        logPath = dir.write("a.log", log);
        table = dir.file("t.dbf");
    }

    std::vector<std::string> args(bool append) const {
        std::vector<std::string> a = {"create",     "--table", table,  "--template",
                                      templatePath, "--log",   logPath};
        if (append) a.push_back("--append");
        return a;
    }

    // Runs velmora-cli; kills it after `delay` unless it ends first. Returns how long it ran.
    Clock::duration run(bool append, std::optional<Clock::duration> delay) const {
        const test::CliRun run = test::runCli(args(append), delay);
        if (!delay) {
            EXPECT_TRUE(run.succeeded);
        }
        return run.took;
    }

    // The rows are whole calls of the log, in log order; each import starts again at the
    // log's first call. Returns the rows of the last import.
    std::int64_t checkRows(const std::vector<std::string>& rows) {
        std::int64_t next = 0;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (rows[r] == extension(0)) next = 0;
            if (rows[r] != extension(next)) {
                ADD_FAILURE() << "row " << r + 1 << " is " << rows[r] << ", not the next call "
                              << extension(next);
                break;
            }
            ++next;
        }
        return next;
    }

    void checkIndexCovers(std::size_t rows) {
        test::checkIndexCovers(table, dir.file("t.mdx"), rows);
    }

    // Everything a kill may leave; `lastImport` is the rows of the last import.
    void checkAfterKill(bool append) {
        if (!std::filesystem::exists(table)) return;  // killed before the first row
        const std::vector<std::string> rows = test::engineRows(table, "20030315");
        const std::int64_t lastImport = checkRows(rows);
        const std::vector<std::string> read = test::dbfreadRows(table);
        ASSERT_LE(read.size(), rows.size()) << "dbfread sees rows the engine does not";
        for (std::size_t r = 0; r < read.size(); ++r) ASSERT_EQ(read[r], rows[r]);
        checkIndexCovers(rows.size());

        if (std::filesystem::exists(dir.file("t.prm"))) {
            const CompanionFile prm = readCompanion(dir.read("t.prm"));
            EXPECT_EQ(prm.logPath, logPath);
            EXPECT_EQ(prm.creationTime, fileCreationTime(logPath));
            EXPECT_EQ(prm.nextOffset % kRecordBytes, 0) << "a record boundary";
            const std::int64_t claimed = prm.nextOffset / kRecordBytes;
            // Adding to a table, the companion file of the earlier import stays until the new
            // one is committed: it claims that import's rows, which come first.
            EXPECT_LE(claimed, append ? static_cast<std::int64_t>(rows.size()) : lastImport);
            EXPECT_LE(claimed, calls);
        }

        // The next write to the table mends what the kill left behind.
        CallTable next({}, test::fixedToday);
        next.openForWriting(table);
        next.close();
        EXPECT_EQ(dir.read("t.dbf")[28], 1);
        checkIndexCovers(rows.size());
        test::checkNoTemporaryFiles(dir.path());
    }

    // Before each kill, the table is none (a new table) or the one a complete import made.
    void resetTable(bool append) {
        for (const char* ext : {".dbf", ".mdx", ".prm"}) {
            const std::string file = dir.file(std::string("t") + ext);
            std::filesystem::remove(file);
            if (append) std::filesystem::copy_file(dir.file(std::string("saved") + ext), file);
        }
    }

    void killAtManyPoints(bool append) {
        if (append) {
            run(false, std::nullopt);
            for (const char* ext : {".dbf", ".mdx", ".prm"})
                std::filesystem::copy_file(dir.file(std::string("t") + ext),
                                           dir.file(std::string("saved") + ext));
        }
        const Clock::duration whole = run(append, std::nullopt);
        std::mt19937 random(append ? 2 : 1);
        for (int k = 1; k <= kills; ++k) {
            SCOPED_TRACE("kill " + std::to_string(k) + " of " + std::to_string(kills));
            resetTable(append);
            run(append, test::killPoint(whole, k, kills, random));
            checkAfterKill(append);
            if (HasFatalFailure()) return;
        }
    }

    test::TempDir dir;
    int calls = 0;
    int kills = 0;
    std::string templatePath;
    std::string logPath;
    std::string table;
};

TEST_F(CreateKillTest, ANewTableKilledAnywhereIsWholeAndClaimsNoMore) { killAtManyPoints(false); }

TEST_F(CreateKillTest, RowsAddedToATableKilledAnywhereAreWholeAndClaimNoMore) {
    killAtManyPoints(true);
}

}  // namespace
}  // namespace velmora
