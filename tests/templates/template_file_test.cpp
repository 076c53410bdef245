/*
 * Checks the line-based template text. Each item is four number lines: offset, length, kind code
 * and mandatory flag. Date, time and duration items add one format line. A dialled-number item
 * adds a parameter count and five lines per parameter. Writing and reading must round-trip byte
 * for byte, bad or cut text must raise a ConversionError that names the offending or missing line,
 * and writeTemplateFile must replace a file's whole contents.
 */
#include "templates/template_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/error.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// Stores the enum kind as the raw int32 code the file holds; mandatory defaults to 0, so most
// cases write a 0 flag line.
TemplateItem item(int offset, int length, ItemKind kind, int mandatory = 0) {
    return {offset, length, static_cast<std::int32_t>(kind), mandatory};
}

// The message of the ConversionError that reading `text` throws; fails the test if none.
std::string conversionErrorOf(std::string_view text) {
    try {
        readTemplateText(text);
    } catch (const ConversionError& e) {
        return e.what();
    }
    // Reached only when reading succeeded; the empty result then also fails the caller's search
    // for any expected text.
    ADD_FAILURE() << "no conversion error";
    return {};
}

TEST(TemplateFile, LayoutExamplesAreWrittenAndReadByteForByte) {
    struct Case {
        const char* name;
        Template tpl;
        std::string bytes;
    };
    // The positional fields are items, then the date, time and duration formats, then the
    // parameters. The parameter {0, 7, "0", "I", "IN"} is written after a count line of 1, as
    // kind, target column, offset text, marker and value.
    Template fixedParam{
        {item(20, 15, ItemKind::DialledNumber)}, "", "", "", {{0, 7, "0", "I", "IN"}}};
    Template emptyMarker{
        {item(0, 10, ItemKind::DialledNumber)}, "", "", "", {{2, 5, "3", "", "P p "}}};
    // Each case checks both directions; "no items" shows an empty template becomes zero bytes and
    // is read back from them.
    const std::vector<Case> cases = {
        {"skip item", {{item(5, 3, ItemKind::Skip)}}, "5\n3\n0\n0\n"},
        {"mandatory date",
         {{item(0, 8, ItemKind::Date, 1)}, "/DD/MM/YY"},
         "0\n8\n1\n1\n/DD/MM/YY\n"},
        {"fixed parameter", fixedParam, "20\n15\n6\n0\n1\n0\n7\n0\nI\nIN\n"},
        {"empty marker", emptyMarker, "0\n10\n6\n0\n1\n2\n5\n3\n\nP p \n"},
        {"empty format string", {{item(9, 8, ItemKind::Time)}}, "9\n8\n2\n0\n\n"},
        {"negative numbers", {{item(-1, -20, ItemKind::In_Num)}}, "-1\n-20\n4\n0\n"},
        {"no items", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(writeTemplateText(c.tpl), c.bytes);
        EXPECT_EQ(readTemplateText(c.bytes), c.tpl);
    }
}

TEST(TemplateFile, TemplateWithEveryKindReadsBackUnchanged) {
    Template tpl;
    tpl.dateFormat = ".DD.MM.YY";
    tpl.timeFormat = ":HH:NNam/pm";
    tpl.durationFormat = ":NN:SS";
    tpl.numbParams = {{0, 7, "0", "I", "IN"},
                      {1, 10, "1", "#", "3"},
                      {2, 5, "", "Tel:", "P p F f * # "},
                      {0, 9, "2", "\xCC\xEE\xF1\xEA\xE2\xE0", "\xC3\xEE\xF0\xEE\xE4"}};
    int offset = 0;
    // Codes 0 to 12 are laid end to end: code 0 spans 0..4, code 1 starts at 5 with length 6, code
    // 2 starts at 11, and the mandatory flag alternates 0, 1.
    for (int code = 0; code <= 12; ++code) {
        tpl.items.push_back({offset, 5 + code, code, code % 2});
        offset += 5 + code;
    }
    const Template back = readTemplateText(writeTemplateText(tpl));
    EXPECT_EQ(back, tpl);
}

TEST(TemplateFile, MoreThanThirtyItemsAreKept) {
    Template tpl;
    for (int i = 0; i < 45; ++i) tpl.items.push_back(item(i * 2, 2, ItemKind::Prop_1));
    EXPECT_EQ(readTemplateText(writeTemplateText(tpl)).items.size(), 45u);
}

TEST(TemplateFile, TwoDialledNumberItemsShareOneList) {
    const std::string group = "2\n0\n7\n0\nI\nIN\n2\n5\n\nTel:\n*#\n";
    // Each dialled-number item's groups are appended to one template-wide list, so two items of
    // two groups each leave four entries.
    const Template tpl = readTemplateText("0\n10\n6\n0\n" + group + "10\n10\n6\n0\n" + group);
    ASSERT_EQ(tpl.items.size(), 2u);
    ASSERT_EQ(tpl.numbParams.size(), 4u);
    EXPECT_EQ(tpl.numbParams[0], tpl.numbParams[2]);
    EXPECT_EQ(tpl.numbParams[3], (Numb_Param{2, 5, "", "Tel:", "*#"}));
    // Each item is written with the whole list, so the groups double on the next write.
    EXPECT_EQ(readTemplateText(writeTemplateText(tpl)).numbParams.size(), 8u);
}

TEST(TemplateFile, LaterFormatOfAKindServesAllItemsOfIt) {
    // The second date format line overwrites the first, since the template keeps one date format.
    const Template tpl = readTemplateText("0\n8\n1\n1\n/DD/MM/YY\n9\n8\n1\n0\n.DD.MM.YY\n");
    ASSERT_EQ(tpl.items.size(), 2u);
    EXPECT_EQ(tpl.dateFormat, ".DD.MM.YY");
}

TEST(TemplateFile, LastLineWithoutLineEndIsReadAsALine) {
    EXPECT_EQ(readTemplateText("5\n3\n0\n0"), Template{{item(5, 3, ItemKind::Skip)}});
    EXPECT_EQ(readTemplateText("0\n8\n1\n1\n/DD/MM/YY").dateFormat, "/DD/MM/YY");
}

TEST(TemplateFile, BadOrCutTextFailsWithAConversionErrorNamingIt) {
    struct Case {
        const char* name;
        std::string text;
        std::string named;
    };
    // A CR stays in the line and spoils the number. A blank line after the last item is read as a
    // new item's offset. Cut text is named by its missing line, with items and parameters counted
    // from 1.
    const std::vector<Case> cases = {
        {"CR LF line ends", "5\r\n3\r\n0\r\n0\r\n", "'5\r'"},
        {"word for a number", "5\n3\nabc\n0\n", "'abc'"},
        {"bad parameter kind", "0\n9\n6\n0\n1\nx1\n7\n0\nI\nIN\n", "'x1'"},
        {"blank line after the last item", "5\n3\n0\n0\n\n", "''"},
        {"cut after the length", "5\n3\n", "нет строки \"вид\" элемента 1"},
        {"cut in the second item", "5\n3\n0\n0\n8\n", "нет строки \"длина\" элемента 2"},
        {"format line missing", "0\n8\n1\n1\n", "нет строки \"формат\" элемента 1"},
        {"parameter count missing", "0\n8\n6\n0\n", "нет строки \"число параметров\" элемента 1"},
        {"second parameter missing", "0\n9\n6\n0\n2\n0\n7\n0\nI\nIN\n",
         "нет строки \"вид\" параметра 2 элемента 1"},
        {"parameter cut after its marker", "0\n9\n6\n0\n1\n0\n7\n0\nI",
         "нет строки \"значение\" параметра 1 элемента 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = conversionErrorOf(c.text);
        EXPECT_NE(message.find(c.named), std::string::npos) << message;
    }
}

TEST(TemplateFile, TextWithALineEndIsNotWritten) {
    // A line end in the marker would split it over two file lines, so writing throws instead.
    Template tpl{{item(0, 9, ItemKind::DialledNumber)}, "", "", "", {{0, 7, "0", "I\nX", "IN"}}};
    EXPECT_THROW(writeTemplateText(tpl), Error);
}

TEST(TemplateFile, FileIsWrittenAndReplaced) {
    test::TempDir dir;
    // The old contents are longer than the new ones, so an exact match shows the file was
    // truncated, not overwritten in place.
    const std::string path = dir.write("Default.atc", "old contents that are longer\n");
    writeTemplateFile(path, Template{{item(5, 3, ItemKind::Skip)}});
    EXPECT_EQ(dir.read("Default.atc"), "5\n3\n0\n0\n");
    EXPECT_THROW(writeTemplateFile(dir.file("missing/Default.atc"), Template{}), Error);
}

}  // namespace
}  // namespace velmora
