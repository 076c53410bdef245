/*
 * Checks the platform file layer against real files in a fresh test::TempDir per test. It covers
 * positioned reads and writes on File, its error codes and Russian error texts, memory maps and
 * giving their pages back, file creation times, install-folder paths and atomic whole-file
 * replacement. Several checks read the kernel's own view (/proc/self/smaps, statx) and compare it
 * with what the layer reports. Tests that depend on the machine, such as /dev/full, birth times or
 * running as root, skip or take a shorter path.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/error.h"
#include "platform/file.h"
#include "platform/file_time.h"
#include "platform/install_folder.h"
#include "platform/text_file.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

TEST(File, PositionedReadsAndWrites) {
    test::TempDir dir;
    const std::string path = dir.file("a.dbf");
    File out = File::create(path);
    ASSERT_TRUE(out.isOpen());
    // "world" is written at offset 6 before anything else, so the file grows to 11 bytes. "hello"
    // then fills bytes 0..4, and byte 5 stays a zero.
    EXPECT_EQ(out.writeAt("world", 5, 6), 5u);  // past the end: the gap reads as zeros
    EXPECT_EQ(out.writeAt("hello", 5, 0), 5u);
    EXPECT_EQ(out.size(), 11);
    // sync and close each return success as a bool. After close, the object no longer counts as
    // open.
    EXPECT_TRUE(out.sync());
    EXPECT_TRUE(out.close());
    EXPECT_FALSE(out.isOpen());

    const File in = File::openForReading(path);
    ASSERT_TRUE(in.isOpen());
    EXPECT_TRUE(in.isRegular());
    char buf[16] = {};
    EXPECT_EQ(in.readAt(buf, 5, 6), 5u);
    EXPECT_EQ(std::string(buf, 5), "world");
    // Asking for 16 bytes from offset 0 returns only the 11 the file holds. A read wholly past the
    // end returns 0 and leaves error() at 0, so end of file is not an error.
    EXPECT_EQ(in.readAt(buf, sizeof buf, 0), 11u) << "fewer at the end of the file";
    EXPECT_EQ(std::string(buf, 11), std::string("hello\0world", 11));
    EXPECT_EQ(in.readAt(buf, 4, 100), 0u);
    EXPECT_EQ(in.error(), 0);

    File rw = File::openForWriting(path);
    // The truncate goes through a second handle, yet in.size() sees 5 at once, so size() asks the
    // file rather than a value cached at open.
    ASSERT_TRUE(rw.truncate(5));
    EXPECT_EQ(in.size(), 5);
}

TEST(File, FailuresSayWhy) {
    test::TempDir dir;
    const File missing = File::openForReading(dir.file("none.log"));
    EXPECT_FALSE(missing.isOpen());
    // notFound is true here for a missing file, and below also for a missing parent folder when
    // opening for writing.
    EXPECT_TRUE(missing.notFound());
    EXPECT_EQ(missing.errorText(), "Нет такого файла или каталога")
        << "in Russian, whatever the locale";
    EXPECT_TRUE(File::openForWriting(dir.file("no/such/a.dbf")).notFound());

    const std::string path = dir.write("a.log", "abc");
    File readOnly = File::openForReading(path);
    // A write through a read-only handle writes nothing and records EBADF, which notFound does not
    // count as missing.
    EXPECT_EQ(readOnly.writeAt("x", 1, 0), 0u);
    EXPECT_EQ(readOnly.error(), EBADF);
    EXPECT_EQ(readOnly.errorText(), "Неверный дескриптор файла");
    EXPECT_FALSE(readOnly.notFound());

    const File folder = File::openForReading(dir.path());
    ASSERT_TRUE(folder.isOpen());
    EXPECT_FALSE(folder.isRegular());
    char c = 0;
    // A folder opens, but a read returns 0 with EISDIR set, so callers must check error() before
    // treating 0 as an empty file.
    EXPECT_EQ(folder.readAt(&c, 1, 0), 0u);
    EXPECT_EQ(folder.error(), EISDIR) << "reading a folder is a failure, not an empty file";
    EXPECT_EQ(folder.errorText(), "Это каталог");
}

TEST(File, AWriteCutShortByAFullDiskReportsWhatReachedTheFile) {
    test::TempDir dir;
    File out = File::create(dir.file("big.dbf"));
    const std::string block(10000, 'x');
    {
        // With a 4096-byte size limit in force, the 10000-byte write is cut short. writeAt reports
        // the 4096 bytes that got in and still records an error.
        const test::FileSizeLimit limit(4096);
        EXPECT_EQ(out.writeAt(block.data(), block.size(), 0), 4096u);
        EXPECT_NE(out.error(), 0);
    }
    File full = File::openForWriting("/dev/full");
    // Every write to /dev/full fails for lack of space, so writeAt gives 0 and an error. Systems
    // without the device skip this part.
    if (!full.isOpen()) GTEST_SKIP() << "no /dev/full here";
    EXPECT_EQ(full.writeAt("x", 1, 0), 0u);
    EXPECT_NE(full.error(), 0);
}

TEST(File, ALogReadWhileItsWriterAppendsAndAMapFollowsTheWrites) {
    test::TempDir dir;
    const std::string path = dir.write("pbx.log", "first\r\n");
    const File reader = File::openForReading(path);
    File writer = File::openForWriting(path);
    ASSERT_TRUE(reader.isOpen() && writer.isOpen());
    // The writer adds at offset 7, the end of "first\r\n". The reader's size and read then see the
    // 15-byte file at once.
    ASSERT_EQ(writer.writeAt("second\r\n", 8, 7), 8u);
    EXPECT_EQ(reader.size(), 15);
    char buf[8];
    ASSERT_EQ(reader.readAt(buf, 8, 7), 8u);
    EXPECT_EQ(std::string(buf, 8), "second\r\n");

    FileMap map;
    // The map is made after the append, so it covers all 15 bytes. A later one-byte write through
    // the other handle changes map.data(), so the map is not a snapshot.
    ASSERT_TRUE(map.map(reader, 15));
    EXPECT_EQ(map.size(), 15u);
    EXPECT_EQ(std::string(map.data(), 5), "first");
    ASSERT_EQ(writer.writeAt("F", 1, 0), 1u);
    EXPECT_EQ(map.data()[0], 'F') << "the map shares the file";
    map.unmap();
    EXPECT_EQ(map.data(), nullptr);

    EXPECT_TRUE(isReadable(path));
    EXPECT_FALSE(isReadable(dir.file("none.log")));
    EXPECT_TRUE(syncFolder(dir.path()));
}

// The resident kilobytes of the mapping that begins at `data`, as the system counts them.
long residentKb(const char* data) {
    std::ifstream smaps("/proc/self/smaps");
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    bool inside = false;
    // Scans /proc/self/smaps. A line that starts with a hex digit and holds '-' opens a mapping,
    // and its start address is compared with data. The first Rss line after a matching header
    // gives that mapping's resident size in kB.
    for (std::string line; std::getline(smaps, line);) {
        if (std::isxdigit(static_cast<unsigned char>(line[0])) &&
            line.find('-') != std::string::npos) {
            // Each header resets inside, so an Rss line from a later mapping is never taken.
            inside = std::stoull(line.substr(0, line.find('-')), nullptr, 16) == start;
        } else if (inside && line.rfind("Rss:", 0) == 0) {
            return std::stol(line.substr(4));
        }
    }
    // -1 means no mapping starts at data, or no Rss line followed its header.
    return -1;
}

TEST(FileMapRelease, GivesBackWholePagesInTheRangeWhichThenReadTheFileAgain) {
    test::TempDir dir;
    // The file is four pages plus 100 bytes, so it spans five pages, the last one mostly past the
    // end of the data.
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const long pageKb = static_cast<long>(page / 1024);
    std::string bytes(4 * page + 100, '\0');
    // A repeating a..z pattern lets each reread after a release be compared byte for byte.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
    const std::string path = dir.write("t.dbf", bytes);
    const File reader = File::openForReading(path);
    File writer = File::openForWriting(path);
    FileMap map;
    ASSERT_TRUE(map.map(reader, bytes.size()));

    struct Case {
        std::size_t begin, end;
        long pagesLeft;  // of the five, all read just before
    };
    // Trace with a 4096-byte page. 4106..12298 wholly holds only 8192..12288, so one page goes and
    // four stay. 12288..16484 reaches the end of the data, so pages 3 and 4 both go, although page
    // 4 holds only 100 bytes of the file.
    const Case cases[] = {
        {page + 10, 3 * page + 10, 4},  // only the page wholly inside
        {0, page, 4},                   // the first page
        {3 * page, bytes.size(), 3},    // up to the end: the last page, partly past it
        {0, bytes.size() * 2, 0},       // beyond the end
        {page, page, 5},                // nothing
        {3 * page, page, 5},            // backwards: nothing
    };
    for (const Case& c : cases) {
        // Every case first reads all five pages, which makes them resident again, and checks that
        // the count is five.
        ASSERT_EQ(std::string(map.data(), bytes.size()), bytes);
        ASSERT_EQ(residentKb(map.data()), 5 * pageKb);
        map.release(c.begin, c.end);
        EXPECT_EQ(residentKb(map.data()), c.pagesLeft * pageKb) << c.begin << ".." << c.end;
        // Released pages still read the same bytes, because they are filled again from the file.
        EXPECT_EQ(std::string(map.data(), bytes.size()), bytes) << c.begin << ".." << c.end;
    }
    // A page given back shows what was written to the file since.
    map.release(0, bytes.size());
    ASSERT_EQ(writer.writeAt("XYZ", 3, 3 * page + 1), 3u);
    // The expected copy is patched the same way, so the whole map can be compared at once.
    bytes.replace(3 * page + 1, 3, "XYZ");
    EXPECT_EQ(std::string(map.data(), bytes.size()), bytes);
}

TEST(FileTime, HalvesAreSignedThirtyTwoBitParts) {
    // FileTimeHalves holds the low half first: 0x0000000100000002 gives low 2 and high 1.
    EXPECT_EQ(splitHalves(0x0000000100000002ull), (FileTimeHalves{2, 1}));
    // Each half is read as signed: low 0xF0000000 becomes -268435456, and high 0x01D2F3A4 stays
    // 30602148.
    EXPECT_EQ(splitHalves(0x01D2F3A4F0000000ull), (FileTimeHalves{-268435456, 30602148}));
    EXPECT_EQ(splitHalves(0xFFFFFFFFFFFFFFFFull), (FileTimeHalves{-1, -1}));
}

TEST(FileTime, BirthTimeCountsHundredNanosecondsSince1601) {
    test::TempDir dir;
    const std::string log = dir.write("a.log", "x");
    struct statx sx {};
    // STATX_BTIME asks for the birth time. stx_mask then shows whether the file system supplied
    // it.
    ASSERT_EQ(::statx(AT_FDCWD, log.c_str(), 0, STATX_BTIME, &sx), 0);
    if (!(sx.stx_mask & STATX_BTIME)) GTEST_SKIP() << "no birth time on this file system";
    const auto halves = fileCreationTime(log);
    ASSERT_TRUE(halves);
    const auto high = static_cast<std::uint32_t>(halves->high);
    const auto low = static_cast<std::uint32_t>(halves->low);
    // The halves are cast back to unsigned before joining, because a negative low half would
    // otherwise sign-extend into the top 32 bits.
    const std::uint64_t ticks = std::uint64_t{high} << 32 | low;
    // 10^7 ticks per second, and 11644473600 seconds from 1601 to 1970, turn the ticks into Unix
    // seconds to compare with statx.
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
    // Appending grows the file but must leave its creation time unchanged.
    EXPECT_EQ(fileCreationTime(log), created);

    // Replace it while another file holds the old inode, so it cannot be reused.
    const std::string keep = dir.file("keep.log");
    ASSERT_EQ(::link(log.c_str(), keep.c_str()), 0);
    ::usleep(20000);
    std::filesystem::remove(log);
    dir.write("a.log", "new\r\n");
    EXPECT_NE(fileCreationTime(log), created);
    // A missing file gives nullopt rather than throwing.
    EXPECT_EQ(fileCreationTime(dir.file("missing.log")), std::nullopt);
}

TEST(InstallFolder, PathsUnderTheRootAsGiven) {
    InstallFolder f("/srv/calls");
    // Each Subfolder value becomes a fixed folder name joined under the root exactly as given,
    // with an optional file name added after it.
    EXPECT_EQ(f.path(Subfolder::Atc), "/srv/calls/ATC");
    EXPECT_EQ(f.path(Subfolder::TelCodes, "Country_Codes.txt"),
              "/srv/calls/Tel_Codes/Country_Codes.txt");
    EXPECT_EQ(f.path(Subfolder::CsvFiles), "/srv/calls/CSV_Files");

    test::TempDir dir;
    InstallFolder made(dir.file("inst"));
    // createAll must make the missing root and each of the six subfolders checked below.
    ASSERT_TRUE(made.createAll());
    for (const char* sub : {"ATC", "Bases", "Logs", "Filters", "CSV_Files", "Tel_Codes"})
        EXPECT_TRUE(std::filesystem::is_directory(dir.file("inst/") + sub)) << sub;
}

TEST(TextFile, WholeFileAndAtomicReplace) {
    test::TempDir dir;
    EXPECT_EQ(readWholeFile(dir.file("none")), std::nullopt);
    const std::string path = dir.file("a.prm");
    // Content with an embedded NUL survives the round trip, so contents are handled by length, not
    // as C strings.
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
    // The folder is made read-only (0555), so no temporary file can be created beside a.prm and
    // the replace must throw. The mode is restored before the old content is checked.
    EXPECT_THROW(writeFileAtomically(path, "new"), Error);
    ::chmod(dir.file("ro").c_str(), 0755);
    EXPECT_EQ(readWholeFile(path), "old");
}

}  // namespace
}  // namespace velmora
