#include "import/companion_file.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/error.h"

namespace velmora {
namespace {

TEST(CompanionFile, ExampleBytes) {
    const std::string tpl = "0\n8\n1\n1\n/DD/MM";  // 14 bytes
    ASSERT_EQ(tpl.size(), 14u);
    CompanionFile c{makeTemplateBlock(tpl), "/srv/L/a.log", {1000, 2950}, 5120};
    EXPECT_EQ(companionText(c), "14 " + tpl + "/srv/L/a.log\n1000\n2950\n5120 ");
}

TEST(CompanionFile, ReadsBackEveryPartWithNegativeHalves) {
    const std::string tpl = "0\n3\n4\n0\n";
    const FileTimeHalves halves = splitHalves(0x80000001FFFFFFFEull);
    EXPECT_EQ(halves, (FileTimeHalves{-2, -2147483647}));
    const CompanionFile c{makeTemplateBlock(tpl), "/logs/а.log", halves, 7000000000LL};
    const std::string text = companionText(c);
    EXPECT_NE(text.find("\n-2\n-2147483647\n"), std::string::npos);

    const CompanionFile back = readCompanion(text);
    EXPECT_EQ(back.templateBlock, c.templateBlock);
    EXPECT_EQ(back.logPath, c.logPath);
    EXPECT_EQ(back.creationTime, halves);
    EXPECT_EQ(back.nextOffset, 7000000000LL);
    EXPECT_EQ(companionTemplate(text), tpl);
}

// The file holds the log path in cp1251; the reader gives back the file system's name, so
// that an update finds a log in a Cyrillic folder. A path the file cannot hold is refused
// rather than stored as question marks.
TEST(CompanionFile, LogPathInCp1251ReadBackAsTheFileName) {
    struct Case {
        std::string path;
        bool held;
    };
    const Case cases[] = {
        {"/srv/Logs/a.log", true},
        {"/srv/Логи/звонки №3.log", true},
        {"/srv/Logs/日本.log", false},
        {"/srv/Logs/a\nb.log", false},  // the line end would end the path early
        {"/srv/Logs/\xFF.log", false},  // a file name that is not UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(companionCanHold(c.path), c.held);
        const CompanionFile companion{makeTemplateBlock("0\n3\n4\n0\n"), c.path, {1, 2}, 3};
        if (!c.held) {
            EXPECT_THROW(companionText(companion), Error);
            continue;
        }
        const std::string text = companionText(companion);
        EXPECT_NE(text.find(utf8ToCp1251(c.path) + "\n1\n2\n3 "), std::string::npos);
        EXPECT_EQ(readCompanion(text).logPath, c.path);
    }
}

TEST(CompanionFile, TemplateReadsEvenWhenTheLogPartIsDamaged) {
    const std::string text = "4 abc\n/x.log\nnot a number";
    EXPECT_EQ(companionTemplate(text), "abc\n");
    EXPECT_THROW(readCompanion(text), Error);
}

TEST(CompanionFile, DamagedTemplatePart) {
    EXPECT_THROW(companionTemplate("x1 abc"), ConversionError);
    EXPECT_THROW(companionTemplate("99 abc"), Error);
    EXPECT_THROW(companionTemplate("no blank"), Error);
    EXPECT_THROW(companionTemplate(""), Error);
}

TEST(CompanionFile, PathBesideTheTable) {
    EXPECT_EQ(companionPath("/srv/Bases/march.dbf"), "/srv/Bases/march.prm");
    EXPECT_EQ(companionPath("/srv/Bases/march"), "/srv/Bases/march.prm");
}

}  // namespace
}  // namespace velmora
