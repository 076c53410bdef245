#include "import/log_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "import/call_table.h"
#include "platform/error.h"
#include "support/file_size_limit.h"
#include "support/fixed_today.h"
#include "support/temp_dir.h"
#include "templates/template_file.h"

namespace velmora {
namespace {

// Date, time, duration, extension, trunk line, dialled number with a fixed and a telephone
// parameter, account, a property.
constexpr const char* kTemplate =
    "0\n8\n1\n1\n.DD.MM.YY\n"
    "9\n5\n2\n1\n:HH:NN\n"
    "15\n8\n3\n0\n:HH:NN:SS\n"
    "24\n4\n4\n0\n"
    "29\n3\n5\n0\n"
    "33\n24\n6\n0\n2\n"
    "0\n8\n0\nI\nIN\n"
    "2\n5\n\n \nP p F f * # \n"
    "58\n6\n7\n0\n"
    "65\n12\n10\n0\n";

// `count` records as an exchange writes them: durations with and without their hours, calls
// in and out, now and then a record without a date (dropped) or a time past midnight's
// hour (dropped).
std::string exchangeLog(int count) {
    std::string log;
    char line[160];
    for (int i = 0; i < count; ++i) {
        const bool noDate = i % 997 == 0;
        const int n = std::snprintf(
            line, sizeof line,
            "%s %02d:%02d %s%02d:%02d %04d %03d %-24s %06d Office %-5d %-18s\r\n",
            noDate  ? "  .  .  "
            : i % 2 ? "01.02.03"
                    : "28.12.03",
            i % 1009 == 0 ? 25 : i / 60 % 24, i % 60, i % 5 ? "00:" : "   ", i / 60 % 60, i % 60,
            100 + i * 7919 % 900, i % 32, i % 3 ? "I 8P495*1234567" : "  89161234567", i % 999983,
            i % 7, i % 11 ? "" : "x");
        log.append(line, static_cast<std::size_t>(n));
    }
    return log;
}

// FNV-1a over the file, as a short text to compare and to print.
std::string fingerprint(const std::string& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : bytes) h = (h ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
    char text[32];
    std::snprintf(text, sizeof text, "%zu:%016llx", bytes.size(),
                  static_cast<unsigned long long>(h));
    return text;
}

// The table and index an import writes are pinned byte for byte: more rows than one block of
// appends holds, rows dropped on the way, the time and duration texts rewritten.
TEST(LogImport, WritesTheSameTableAndIndexByteForByte) {
    test::TempDir dir;
    const std::string logPath = dir.write("a.log", exchangeLog(40000));
    const std::string tablePath = dir.file("calls.dbf");
    const Template tpl = readTemplateText(kTemplate);
    const SystemFormats formats;
    RecordParser parser(tpl, formats, 2003);
    CallTable table(formats, test::fixedToday);
    ImportHooks hooks;
    hooks.openTable = [&] { table.create(tablePath); };
    const File log = File::openForReading(logPath);
    char timeSeparator = '.';  // the time items set their own
    const ImportEnd end = importLog(log, log.size(), 0, parser, timeSeparator, table, hooks);
    ASSERT_TRUE(end.complete());
    EXPECT_EQ(end.nextOffset, log.size());
    EXPECT_EQ(end.rowsAdded, 39920);
    EXPECT_EQ(timeSeparator, ':');
    table.close();
    EXPECT_EQ(fingerprint(dir.read("calls.dbf")), "10020370:6688a9b65e4aff9b");
    EXPECT_EQ(fingerprint(dir.read("calls.mdx")), "1001472:e6a2bc2fc64fdf75");
}

// A write that fails (as on a full disk) ends the import at the record of the first row the
// table lost, however many records before it gave no row.
TEST(LogImport, AFailedWriteEndsAtTheRecordOfTheFirstRowLost) {
    test::TempDir dir;
    const std::string logBytes = exchangeLog(60000);
    const std::size_t recordBytes = logBytes.find('\n') + 1;
    const std::string logPath = dir.write("a.log", logBytes);
    const Template tpl = readTemplateText(kTemplate);
    const SystemFormats formats;
    RecordParser parser(tpl, formats, 2003);
    CallTable table(formats, test::fixedToday);
    ImportHooks hooks;
    hooks.openTable = [&] { table.create(dir.file("calls.dbf")); };
    const File log = File::openForReading(logPath);
    char timeSeparator = ':';
    ImportEnd end;
    {
        const test::FileSizeLimit limit(10 << 20);  // two blocks of rows, not three
        end = importLog(log, log.size(), 0, parser, timeSeparator, table, hooks);
    }
    ASSERT_TRUE(end.error);
    EXPECT_GT(end.rowsAdded, 0);
    EXPECT_EQ(end.rowsAdded, table.recordCount());
    // The record that gave row number rowsAdded + 1.
    std::int64_t rows = 0;
    std::size_t record = 0;
    for (;; ++record) {
        const bool dropped = record % 997 == 0 || record % 1009 == 0;
        if (!dropped && rows++ == end.rowsAdded) break;
    }
    EXPECT_EQ(end.nextOffset, static_cast<std::int64_t>(record * recordBytes));
    table.discard();
}

// Whatever ends an import part-way, many batches of rows into the log, the rows of the
// records before it are all stored and the import ends exactly at its record. Progress comes
// on the calling thread, in order.
TEST(LogImport, EndsExactlyAtTheRecordThatStopsIt) {
    // Date, then a number parameter at 9 read into Prop_1: "#2" is no number.
    constexpr const char* kNumberTemplate = "0\n8\n1\n1\n/DD/MM/YY\n9\n5\n6\n0\n1\n1\n5\n0\n#\nx\n";
    constexpr int kGood = 20000;  // several batches of rows
    std::string good;
    for (int i = 0; i < kGood; ++i) good += "15/03/03 " + std::to_string(i % 10) + "\r\n";
    struct Case {
        const char* name;
        std::string tail;
        bool conversionError;
        const char* caption;
    };
    const std::vector<Case> cases = {
        {"conversion error", "16/03/03 #2\r\n17/03/03 3\r\n", true, ""},
        {"CR without LF", "16/03/03 2\rX17/03/03 3\r\n", false, "Ошибка4"},
        {"record too long", std::string(2000, 'x') + "\r\n", false, "Ошибка2"},
    };
    const Template tpl = readTemplateText(kNumberTemplate);
    const SystemFormats formats;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const File log = File::openForReading(dir.write("a.log", good + c.tail));
        RecordParser parser(tpl, formats, 2003);
        CallTable table(formats, test::fixedToday);
        ImportHooks hooks;
        hooks.openTable = [&] { table.create(dir.file("calls.dbf")); };
        hooks.maxRecordLength = 1000;
        std::vector<int> progress;
        const std::thread::id caller = std::this_thread::get_id();
        bool elsewhere = false;
        hooks.onProgress = [&](int percent) {
            progress.push_back(percent);
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
        };
        char timeSeparator = ':';
        const ImportEnd end = importLog(log, log.size(), 0, parser, timeSeparator, table, hooks);
        EXPECT_EQ(end.rowsAdded, kGood);
        EXPECT_EQ(table.recordCount(), kGood);
        EXPECT_EQ(end.nextOffset, static_cast<std::int64_t>(good.size()));
        EXPECT_EQ(end.formatErrorCaption, c.caption);
        if (c.conversionError) {
            ASSERT_TRUE(end.error);
            EXPECT_THROW(std::rethrow_exception(end.error), ConversionError);
        } else {
            EXPECT_FALSE(end.error);
        }
        EXPECT_FALSE(elsewhere);
        ASSERT_FALSE(progress.empty());
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_GE(progress.back(), 90);
        table.discard();
    }
}

}  // namespace
}  // namespace velmora
