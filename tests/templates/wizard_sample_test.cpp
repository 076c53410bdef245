/*
 * Checks how readSampleLine and sampleLineFrom take the first line of a sample log: they either
 * return that line's bytes or a Refusal with a caption and a text. The cases cover CR LF and LF CR
 * endings, a five-byte minimum, a maximum line length, unreadable paths, a large file and
 * non-ASCII bytes.
 */
#include "templates/wizard_sample.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace velmora {
namespace {

constexpr const char* kBadFormat = "Не правильный формат лог-файла!";

// An empty caption marks a case the reader must accept.
struct Case {
    const char* name;
    std::string bytes;
    std::string line;     // accepted: the sample line
    std::string caption;  // refused: the caption (text follows from it)
};

TEST(WizardSample, LineEndRulesAndTheFiveByteRule) {
    // A worked pair: "abc\r\n" is five bytes and accepted as "abc", while "ab\r\n" is four bytes
    // and refused with the empty-file message. Malformed endings differ in caption: a lone LF at
    // the end gives "Ошибка", others give "Ошибка2" or "Ошибка4".
    const Case cases[] = {
        {"CR LF", "ab 12\r\nsecond\r\n", "ab 12", ""},
        {"LF CR", "ab 12\n\rsecond\n\r", "ab 12", ""},
        {"5 bytes with a line end", "abc\r\n", "abc", ""},
        {"only the first line", "one\r\ntwo\r\nthree\r\n", "one", ""},
        {"empty first line", "\r\nrest of it", "", ""},
        {"4 bytes", "ab\r\n", "", "Сообщение"},
        {"no line end", "abcdefgh", "", "Ошибка2"},
        {"lone LF then text", "abcd\nefgh\n", "", "Ошибка4"},
        {"CR then text", "abcd\refgh\r", "", "Ошибка4"},
        {"CR at the end", "abcde\r", "", "Ошибка4"},
        {"LF at the end", "abcde\n", "", "Ошибка"},
        {"CR CR", "abcd\r\r\n", "", "Ошибка4"},
        {"longest first line", std::string(kMaxSampleLineBytes, 'x') + "\r\n",
         std::string(kMaxSampleLineBytes, 'x'), ""},
        {"first line too long", std::string(kMaxSampleLineBytes + 1, 'x') + "\r\n", "", "Ошибка2"},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SampleLine got = readSampleLine(dir.write("log.txt", c.bytes));
        if (c.caption.empty()) {
            EXPECT_FALSE(got.refusal.has_value());
            EXPECT_EQ(got.line, c.line);
        } else {
            // ASSERT stops this case before refusal-> would be read from an empty optional.
            ASSERT_TRUE(got.refusal.has_value());
            EXPECT_EQ(got.refusal->caption, c.caption);
            EXPECT_EQ(got.refusal->text,
                      c.caption == "Сообщение" ? "Выбранный файл пуст!" : kBadFormat);
        }
    }
}

TEST(WizardSample, MissingFileOrFolderCannotBeOpened) {
    test::TempDir dir;
    const Refusal cannotOpen{"Невозможно открыть файл!", "Ошибка"};
    EXPECT_EQ(readSampleLine(dir.file("missing.txt")).refusal, cannotOpen);
    // A directory path is refused the same way as a missing file.
    EXPECT_EQ(readSampleLine(dir.path()).refusal, cannotOpen);
}

TEST(WizardSample, LongLogIsReadOnlyToItsFirstLine) {
    // The first line spans several read chunks and the rest of the log is large.
    const std::string first(10000, '7');
    std::string log = first + "\r\n";
    // Each appended line is 42 bytes, so about 84000 bytes follow the first line.
    for (int i = 0; i < 2000; ++i) log += "0123456789012345678901234567890123456789\r\n";
    test::TempDir dir;
    const SampleLine got = readSampleLine(dir.write("big.log", log));
    EXPECT_FALSE(got.refusal.has_value());
    EXPECT_EQ(got.line, first);
}

TEST(WizardSample, CyrillicBytesPassThroughUnchanged) {
    const std::string line = "\xC8\xE2\xE0\xED\xEE\xE2 215";  // "Иванов 215" in cp1251
    // The length passed is the whole buffer, line plus CR LF; the expected line is compared byte
    // for byte.
    EXPECT_EQ(sampleLineFrom(line + "\r\n", line.size() + 2).line, line);
}

}  // namespace
}  // namespace velmora
