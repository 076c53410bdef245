// The file facility's guards: what it opens without waiting, what it never writes through,
// what it never leaks, and which file it says a path names.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/file_time.h"
#include "platform/text_file.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// Counts this process's open descriptors by listing /proc/self/fd. The listing holds one
// descriptor of its own while it runs, but it does so on every call, so two counts still compare.
std::size_t openDescriptors() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

TEST(FileSafety, PipesAndDevicesOpenWithoutWaitingAndAreNotReadWhole) {
    test::TempDir dir;
    const std::string pipe = dir.file("pipe");
    // mkfifo returns 0 on success. A real FIFO with no writer is needed, because a blocking open
    // of one for reading waits for a writer.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    ::alarm(10);  // a pipe without a writer used to keep the open waiting for ever
    // SIGALRM's default action ends the process, so a blocking open fails the run after ten
    // seconds instead of hanging it. The alarm is cancelled straight after the open.
    const File reader = File::openForReading(pipe);
    ::alarm(0);
    ASSERT_TRUE(reader.isOpen());
    EXPECT_FALSE(reader.isRegular());
    // All three calls expect nullopt: a FIFO, an endless device and a folder each lack a finite
    // whole to read.
    EXPECT_EQ(readWholeFile(pipe), std::nullopt);
    EXPECT_EQ(readWholeFile("/dev/zero"), std::nullopt) << "never ends: no whole to read";
    EXPECT_EQ(readWholeFile(dir.path()), std::nullopt);
}

TEST(FileSafety, ALeftoverTemporaryFileIsReplacedNeverWrittenThrough) {
    test::TempDir dir;
    const std::string victim = dir.write("victim.log", "calls");
    const std::string path = dir.file("calls.prm");
    // The leftover "calls.prm.tmp" is a symlink to victim.log, so any write through that name
    // would overwrite victim.log.
    std::filesystem::create_symlink(victim, path + ".tmp");
    writeFileAtomically(path, "companion");
    EXPECT_EQ(dir.read("victim.log"), "calls");
    EXPECT_EQ(dir.read("calls.prm"), "companion");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // Second pass: a plain stale temporary file with other content must also be replaced, and it
    // must be gone after the write.
    dir.write("calls.prm.tmp", "half written by a killed run");
    writeFileAtomically(path, "again");
    EXPECT_EQ(dir.read("calls.prm"), "again");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(FileSafety, AFailedWriteLeavesNoDescriptorOpen) {
    test::TempDir dir;
    const std::string path = dir.write("a.prm", "old");
    // Taken before the three failing writes, so a descriptor leaked by any of them makes the final
    // count larger.
    const std::size_t before = openDescriptors();
    {
        // With a four-byte limit in force for this scope, writing the 22 bytes must fail and throw
        // Error.
        const test::FileSizeLimit limit(4);
        EXPECT_THROW(writeFileAtomically(path, "longer than four bytes"), Error);
    }
    dir.write("folder.prm/inside", "");  // a rename over a folder that is not empty fails
    EXPECT_THROW(writeFileAtomically(dir.file("folder.prm"), "x"), Error);
    // A missing parent folder means the temporary file cannot be created at all.
    EXPECT_THROW(writeFileAtomically(dir.file("no/such/folder.prm"), "x"), Error);
    EXPECT_EQ(openDescriptors(), before);
    // None of the failures may change the existing file or leave its temporary file behind.
    EXPECT_EQ(dir.read("a.prm"), "old");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(FileSafety, SameFileByIdentityOrByPathBeforeItExists) {
    test::TempDir dir;
    const std::string log = dir.write("Logs/a.log", "x");
    const std::string other = dir.write("Logs/b.log", "x");
    std::filesystem::create_hard_link(log, dir.file("Logs/hard.dbf"));
    std::filesystem::create_symlink(log, dir.file("Logs/soft.prm"));
    // The working directory is changed so that the relative "Logs/a.log" case resolves inside the
    // temp folder. It is put back after the loop.
    const std::string cwd = std::filesystem::current_path().string();
    std::filesystem::current_path(dir.path());
    struct Case {
        std::string a;
        std::string b;
        bool same;
    };
    // The cases reach the same inode through a hard link, a symlink, dot segments and a relative
    // path. Paths that do not exist yet match only when they spell the same location.
    const Case cases[] = {
        {log, log, true},
        {log, other, false},
        {dir.file("Logs/hard.dbf"), log, true},
        {dir.file("Logs/soft.prm"), log, true},
        {dir.file("Logs/../Logs/./a.log"), log, true},
        {"Logs/a.log", log, true},
        {dir.file("Logs/new.dbf"), dir.file("Logs/./new.dbf"), true},
        {dir.file("Logs/new.dbf"), dir.file("Logs/new.mdx"), false},
        {dir.file("Logs/new.dbf"), log, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(sameFile(c.a, c.b), c.same);
        // Each case is checked both ways round, so sameFile must give the same answer for (a, b)
        // and (b, a).
        EXPECT_EQ(sameFile(c.b, c.a), c.same);
    }
    std::filesystem::current_path(cwd);
}

TEST(FileSafety, ACreationTimeFromTheOpenFileIsThatFilesWhateverItsPathNamesNow) {
    test::TempDir dir;
    const std::string path = dir.write("a.log", "first\r\n");
    const File log = File::openForReading(path);
    // The time is taken from the open descriptor, not from the path.
    const auto created = fileCreationTime(log);
    ASSERT_TRUE(created);
    EXPECT_EQ(created, fileCreationTime(path));
    ::usleep(20000);
    dir.write("new.log", "new\r\n");
    // Renaming over the path changes which file the path names. The descriptor in log still refers
    // to the old file.
    std::filesystem::rename(dir.file("new.log"), path);
    EXPECT_NE(fileCreationTime(path), created);
    EXPECT_EQ(fileCreationTime(log), created);
    // A default-constructed File has no file behind it, so there is no time to give.
    EXPECT_EQ(fileCreationTime(File()), std::nullopt);
}

TEST(FileSafety, RemovingAFileThatIsNotThereIsDone) {
    test::TempDir dir;
    const std::string path = dir.write("a.prm", "x");
    EXPECT_TRUE(removeFile(path));
    EXPECT_FALSE(std::filesystem::exists(path));
    // Removing a file that is already gone counts as success. A folder that is not empty cannot be
    // removed and reports failure.
    EXPECT_TRUE(removeFile(path));
    dir.write("folder/inside", "");
    EXPECT_FALSE(removeFile(dir.file("folder")));
}

TEST(FileSafety, ExactConversionRefusesWhatTheCodePageLacks) {
    struct Case {
        const char* utf8;
        bool held;
    };
    const Case cases[] = {
        {"/home/user/Logs/a.log", true},
        {"/home/пользователь/Логи/звонки №1 «январь».log", true},
        {"/home/user/日本.log", false},
        {"/home/user/emoji 😀.log", false},
        {"/home/user/\xD0.log", false},      // broken UTF-8
        {"/home/user/\xC0\xAF.log", false},  // an overlong slash
        {"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        // Unlike utf8ToCp1251, this gives nullopt instead of question marks when a character has
        // no code-page byte or the UTF-8 is malformed, including the overlong C0 AF form of '/'.
        // When it succeeds, converting back must restore the exact text.
        const auto bytes = utf8ToCp1251Exactly(c.utf8);
        EXPECT_EQ(bytes.has_value(), c.held);
        if (bytes) {
            EXPECT_EQ(cp1251ToUtf8(*bytes), c.utf8);
        }
    }
}

}  // namespace
}  // namespace velmora
