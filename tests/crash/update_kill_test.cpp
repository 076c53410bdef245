// Kills `velmora-cli update` and `velmora-cli update-from` at many points of a run and checks
// what each kill left (the table opens in the engine and in dbfread, its rows are whole calls
// in log order, the index covers them when claimed, the companion file claims no row the
// table lacks), then runs the command again to its end: every record of the logs is in the
// table exactly once, as the engine and dbfread read it.
//
// VELMORA_CRASH_CALLS and VELMORA_CRASH_KILLS make it a longer soak, as for create
// (scripts/crash_soak.sh).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "crash/kill_rig.h"
#include "import/companion_file.h"
#include "import/update_journal.h"
#include "platform/file_time.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using test::Clock;

constexpr const char* kTemplate = "0\n8\n1\n1\n.DD.MM.YY\n9\n6\n4\n0\n";
constexpr std::int64_t kRecordBytes = 17;  // "15.03.03 100000\r\n"
constexpr int kFirstCalls = 1000;          // the calls the database was created with

// The log of calls `from` to `to` (excluded) of a series whose extensions start at `base`.
std::string calls(int base, int from, int to) {
    std::string log;
    for (int i = from; i < to; ++i) log += "15.03.03 " + std::to_string(base + i) + "\r\n";
    return log;
}

// The extensions of calls `from` to `to` (excluded) of the series starting at `base`, after
// the list `before`.
std::vector<std::string> extensions(std::vector<std::string> before, int base, int from, int to) {
    for (int i = from; i < to; ++i) before.push_back(std::to_string(base + i));
    return before;
}

class UpdateKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        total = test::fromEnvironment("VELMORA_CRASH_CALLS", 25000);
        kills = test::fromEnvironment("VELMORA_CRASH_KILLS", 12);
        const std::string tpl = dir.write("a.atc", kTemplate);
        logPath = dir.write("a.log", calls(100000, 0, kFirstCalls));
        otherLog = dir.write("b.log", calls(200000, 0, total));
        ASSERT_TRUE(test::runCli({"create", "--table", table, "--template", tpl, "--log", logPath})
                        .succeeded);
        // The exchange wrote on after the database was made.
        std::ofstream(logPath, std::ios::binary | std::ios::app)
            << calls(100000, kFirstCalls, total);
        for (const char* ext : {".dbf", ".mdx", ".prm"})
            std::filesystem::copy_file(dir.file(std::string("t") + ext),
                                       dir.file(std::string("saved") + ext));
    }

    void restore() {
        for (const char* ext : {".dbf", ".mdx", ".prm", ".jrn"}) {
            const std::string file = dir.file(std::string("t") + ext);
            std::filesystem::remove(file);
            const std::string saved = dir.file(std::string("saved") + ext);
            if (std::filesystem::exists(saved)) std::filesystem::copy_file(saved, file);
        }
    }

    // What a kill may leave: the calls the database had, then a prefix of the new ones (of its
    // own log for an update, of the other log for update-from); without a journal, exactly
    // what the companion file claims (update) or all or none of the other log (update-from).
    // Returns whether the killed run had finished its work.
    bool checkAfterKill(bool fromOther) {
        const std::vector<std::string> rows = test::engineRows(table, "20030315");
        // Every call the run may add, after the calls the database had.
        const std::vector<std::string> fromAll =
            fromOther ? extensions(extensions({}, 100000, 0, kFirstCalls), 200000, 0, total)
                      : extensions({}, 100000, 0, total);
        EXPECT_GE(rows.size(), static_cast<std::size_t>(kFirstCalls)) << "a stored call was lost";
        EXPECT_LE(rows.size(), fromAll.size());
        for (std::size_t r = 0; r < rows.size() && r < fromAll.size(); ++r) {
            if (rows[r] == fromAll[r]) continue;
            ADD_FAILURE() << "row " << r + 1 << " is " << rows[r] << ", not " << fromAll[r];
            break;
        }
        const std::vector<std::string> read = test::dbfreadRows(table);
        EXPECT_LE(read.size(), rows.size()) << "dbfread sees rows the engine does not";
        EXPECT_TRUE(std::equal(read.begin(), read.end(), rows.begin()));
        test::checkIndexCovers(table, dir.file("t.mdx"), rows.size());

        const CompanionFile prm = readCompanion(dir.read("t.prm"));
        EXPECT_EQ(prm.logPath, logPath);
        EXPECT_EQ(prm.creationTime, fileCreationTime(logPath));
        EXPECT_EQ(prm.nextOffset % kRecordBytes, 0) << "a record boundary";
        const auto claimed = static_cast<std::size_t>(prm.nextOffset / kRecordBytes);
        const bool journal = std::filesystem::exists(journalPath(table));
        if (fromOther) {
            EXPECT_EQ(claimed, kFirstCalls) << "update-from changed the companion file";
            if (!journal) {
                EXPECT_TRUE(rows.size() == kFirstCalls || rows.size() == fromAll.size())
                    << rows.size() << " rows and no journal to take the run's rows back";
            }
            return !journal && rows.size() == fromAll.size();
        }
        EXPECT_LE(claimed, rows.size()) << "the companion file claims a call the table lacks";
        if (!journal) {
            EXPECT_EQ(claimed, rows.size()) << "rows no companion file claims";
        }
        return !journal && claimed == fromAll.size();
    }

    // The command run again to its end unless the killed run had finished (update-from is
    // not to be repeated then), and "Обновить..." once more: every call of the logs once.
    void checkAfterRerun(const std::vector<std::string>& args, bool fromOther, bool finished) {
        if (!(fromOther && finished)) {
            ASSERT_TRUE(test::runCli(args).succeeded);
        }
        ASSERT_TRUE(test::runCli({"update", "--table", table}).succeeded);
        std::vector<std::string> all = extensions({}, 100000, 0, kFirstCalls);
        if (fromOther) all = extensions(all, 200000, 0, total);
        all = extensions(all, 100000, kFirstCalls, total);
        // The whole list compared at once prints far too much on a failure.
        const std::vector<std::string> rows = test::engineRows(table, "20030315");
        EXPECT_TRUE(rows == all) << rows.size() << " rows for " << all.size() << " calls";
        EXPECT_TRUE(test::dbfreadRows(table) == all) << "as dbfread reads them";
        test::checkIndexCovers(table, dir.file("t.mdx"), all.size());
        EXPECT_EQ(dir.read("t.dbf")[28], 1);
        EXPECT_EQ(readCompanion(dir.read("t.prm")).nextOffset, total * kRecordBytes);
        EXPECT_FALSE(std::filesystem::exists(journalPath(table)));
        test::checkNoTemporaryFiles(dir.path());
    }

    void killAtManyPoints(const std::vector<std::string>& args, bool fromOther) {
        const test::CliRun whole = test::runCli(args);
        ASSERT_TRUE(whole.succeeded);
        std::mt19937 random(fromOther ? 4 : 3);
        for (int k = 1; k <= kills; ++k) {
            SCOPED_TRACE("kill " + std::to_string(k) + " of " + std::to_string(kills));
            restore();
            test::runCli(args, test::killPoint(whole.took, k, kills, random));
            const bool finished = checkAfterKill(fromOther);
            if (HasFailure()) return;
            checkAfterRerun(args, fromOther, finished);
            if (HasFailure()) return;
        }
    }

    test::TempDir dir;
    int total = 0;
    int kills = 0;
    std::string table = dir.file("t.dbf");
    std::string logPath;
    std::string otherLog;
};

TEST_F(UpdateKillTest, AnUpdateKilledAnywhereEndsWithEveryCallOnce) {
    killAtManyPoints({"update", "--table", table}, false);
}

TEST_F(UpdateKillTest, AnUpdateFromKilledAnywhereEndsWithEveryCallOnce) {
    killAtManyPoints({"update-from", "--table", table, "--log", otherLog}, true);
}

}  // namespace
}  // namespace velmora
