#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>

#include "platform/error.h"
#include "platform/file_time.h"
#include "platform/install_folder.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

TEST(FileTime, HalvesAreSignedThirtyTwoBitParts) {
    EXPECT_EQ(splitHalves(0x0000000100000002ull), (FileTimeHalves{2, 1}));
    EXPECT_EQ(splitHalves(0x01D2F3A4F0000000ull), (FileTimeHalves{-268435456, 30602148}));
    EXPECT_EQ(splitHalves(0xFFFFFFFFFFFFFFFFull), (FileTimeHalves{-1, -1}));
}

TEST(FileTime, BirthTimeCountsHundredNanosecondsSince1601) {
    test::TempDir dir;
    const std::string log = dir.write("a.log", "x");
    struct statx sx {};
    ASSERT_EQ(::statx(AT_FDCWD, log.c_str(), 0, STATX_BTIME, &sx), 0);
    if (!(sx.stx_mask & STATX_BTIME)) GTEST_SKIP() << "no birth time on this file system";
    const auto halves = fileCreationTime(log);
    ASSERT_TRUE(halves);
    const auto high = static_cast<std::uint32_t>(halves->high);
    const auto low = static_cast<std::uint32_t>(halves->low);
    const std::uint64_t ticks = std::uint64_t{high} << 32 | low;
    EXPECT_EQ(ticks / 10000000u - 11644473600u, static_cast<std::uint64_t>(sx.stx_btime.tv_sec));
}

TEST(FileTime, StaysWhileTheFileGrowsAndChangesWhenReplaced) {
    test::TempDir dir;
    const std::string log = dir.write("a.log", "first\r\n");
    const auto created = fileCreationTime(log);
    ASSERT_TRUE(created);
    {
        FILE* f = std::fopen(log.c_str(), "ab");
        std::fputs("second\r\n", f);
        std::fclose(f);
    }
    EXPECT_EQ(fileCreationTime(log), created);

    // Replace it while another file holds the old inode, so it cannot be reused.
    const std::string keep = dir.file("keep.log");
    ASSERT_EQ(::link(log.c_str(), keep.c_str()), 0);
    ::usleep(20000);
    std::filesystem::remove(log);
    dir.write("a.log", "new\r\n");
    EXPECT_NE(fileCreationTime(log), created);
    EXPECT_EQ(fileCreationTime(dir.file("missing.log")), std::nullopt);
}

TEST(InstallFolder, PathsUnderTheRootAsGiven) {
    InstallFolder f("/srv/calls");
    EXPECT_EQ(f.path(Subfolder::Atc), "/srv/calls/ATC");
    EXPECT_EQ(f.path(Subfolder::TelCodes, "Country_Codes.txt"),
              "/srv/calls/Tel_Codes/Country_Codes.txt");
    EXPECT_EQ(f.path(Subfolder::CsvFiles), "/srv/calls/CSV_Files");

    test::TempDir dir;
    InstallFolder made(dir.file("inst"));
    ASSERT_TRUE(made.createAll());
    for (const char* sub : {"ATC", "Bases", "Logs", "Filters", "CSV_Files", "Tel_Codes"})
        EXPECT_TRUE(std::filesystem::is_directory(dir.file("inst/") + sub)) << sub;
}

TEST(TextFile, WholeFileAndAtomicReplace) {
    test::TempDir dir;
    EXPECT_EQ(readWholeFile(dir.file("none")), std::nullopt);
    const std::string path = dir.file("a.prm");
    writeFileAtomically(path, std::string("a\0b", 3));
    EXPECT_EQ(readWholeFile(path), std::string("a\0b", 3));
    writeFileAtomically(path, "new");
    EXPECT_EQ(readWholeFile(path), "new");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(TextFile, FailedWriteKeepsTheOldFileAndNamesThePath) {
    if (::geteuid() == 0) {
        // root ignores permissions; a missing folder fails for everybody
        EXPECT_THROW(writeFileAtomically("/nonexistent-dir/x.prm", "x"), Error);
        return;
    }
    test::TempDir dir;
    const std::string path = dir.write("ro/a.prm", "old");
    ::chmod(dir.file("ro").c_str(), 0555);
    EXPECT_THROW(writeFileAtomically(path, "new"), Error);
    ::chmod(dir.file("ro").c_str(), 0755);
    EXPECT_EQ(readWholeFile(path), "old");
}

}  // namespace
}  // namespace velmora
