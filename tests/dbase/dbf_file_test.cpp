/*
 * Tests DbfFile, which reads and writes dBASE table files, inside a temp directory. Tables are
 * built with dbf::newHeader, DbfFile::create and appends, then read back as raw bytes or reopened.
 * Helpers build records of the two-field kFields layout and the raw header pieces, such as
 * little-endian counts and 32-byte field descriptors, so tests can compare or damage files byte
 * for byte. The tests cover the exact on-disk layout and the refusal of malformed headers without
 * touching the file. They also cover header counts that disagree with the rows present, a count
 * kept current during long appends, and what stays on disk when a write hits a file size limit.
 */
#include "dbase/dbf_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dbase/field_value.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "support/file_size_limit.h"
#include "support/fixed_today.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// Every table here has records of 14 bytes (flag 1, Name 5, Day 8) and a header of 97 bytes (32
// fixed, two 32-byte descriptors, one terminator); the offsets used in the tests below follow from
// these.
const std::vector<FieldDef> kFields = {FieldDef::character("Name", 5), FieldDef::date("Day")};

// A record of kFields: flag, Name (5), Day (8).
std::string record(const DbfHeader& h, std::string_view utf8Name, std::optional<Date> day,
                   char flag = dbf::kLive) {
    // Starts all blank, so a field the put calls fill only in part stays space-padded; byte 0 is
    // then overwritten with the deletion flag.
    std::string r(h.recordLength, ' ');
    r[0] = flag;
    // Name is stored in cp1251, so the UTF-8 argument is converted first; a nullopt day leaves Day
    // blank, as the second row of the byte-for-byte test shows.
    dbf::putText(h.fields[0], r.data(), utf8ToCp1251(utf8Name));
    dbf::putDate(h.fields[1], r.data(), day);
    return r;
}

// Writes a table of kFields with the given rows and returns its path.
std::string writeTable(const test::TempDir& dir, const std::vector<std::string>& names) {
    const std::string path = dir.file("t.dbf");
    const DbfHeader h = dbf::newHeader(kFields, path);
    DbfFile::create(path, h);
    DbfFile f;
    f.open(path, true);
    for (const std::string& n : names) f.append(record(h, n, Date{2003, 3, 1}).c_str());
    f.close();
    return path;
}

// Four bytes, least significant first, the way the header stores the record count; le32(2) gives
// the bytes 2, 0, 0, 0.
std::string le32(std::uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF),
            static_cast<char>(v >> 16 & 0xFF), static_cast<char>(v >> 24)};
}

// Builds a 32-byte field descriptor: name NUL-padded to 11 bytes, type at offset 11, four zero
// bytes, the width at offset 16, zeros after, so the decimal count at offset 17 is 0. The width is
// one byte, so widths over 255 need their high byte set by hand, as the wide-field test does.
std::string descriptor(std::string name, char type, int length) {
    name.resize(11, '\0');
    std::string d = name + type + std::string(4, '\0') + static_cast<char>(length);
    d.resize(32, '\0');
    return d;
}

TEST(DbfFile, WritesTheHeaderDescriptorsRecordsAndEndMarkByteForByte) {
    test::TempDir dir;
    const std::string path = dir.file("t.dbf");
    DbfHeader h = dbf::newHeader(kFields, path);
    // This date does not reach the file: setLastUpdate below supplies the date written, and the
    // expected bytes use test::kToday.
    h.lastUpdate = {2003, 3, 1};
    DbfFile::create(path, h);
    DbfFile f;
    f.open(path, true);
    f.setLastUpdate(test::kToday);  // the date of this change, given by the caller
    f.append(record(h, "Иван", Date{2003, 3, 1}).c_str());
    f.append(record(h, "", std::nullopt).c_str());
    f.close();

    const Date t = test::kToday;
    std::string expected;
    // Version byte of a plain table, then the last update as years since 1900, month and day.
    expected += '\x03';
    expected +=
        {static_cast<char>(t.year - 1900), static_cast<char>(t.month), static_cast<char>(t.day)};
    // Record count at offset 4: the two rows appended.
    expected += le32(2);
    expected += {97, 0, 14, 0};  // header length 32 + 2 * 32 + 1, record length 1 + 5 + 8
    // Offsets 12 to 27 stay zero; the four bytes after them carry the index flag and the code page
    // byte.
    expected += std::string(16, '\0');
    expected += {'\0', static_cast<char>(0xC9), '\0', '\0'};  // no index, Windows-1251
    expected += descriptor("Name", 'C', 5) + descriptor("Day", 'D', 8) + '\x0D';
    // First record: the blank live flag, the four cp1251 bytes of the name plus one pad blank, and
    // the date as YYYYMMDD.
    expected += " " + utf8ToCp1251("Иван") + " 20030301";
    // The second record is all blanks: an empty name and no date.
    expected += std::string(14, ' ');
    expected += '\x1A';
    EXPECT_EQ(dir.read("t.dbf"), expected);
}

TEST(DbfFile, RefusesFilesThatAreNoSoundTableAndLeavesThemAlone) {
    test::TempDir dir;
    // A sound two-row table whose bytes each case copies and damages.
    const std::string good =
        dir.read(std::filesystem::path(writeTable(dir, {"a", "b"})).filename().string());
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        const char* says;
    };
    // Each damage breaks one header rule. Byte 0 is the version. Bytes 8 and 9 hold the header
    // length: 0x40 in byte 9 puts it past the end of the file, and 40 in byte 8 is less than 97.
    // Byte 10 holds the record length, byte 96 the descriptor terminator, and a 0x0D at offset 32
    // ends the descriptors before the first one.
    const std::vector<Case> cases = {
        {"text file", [](std::string& b) { b = "Date;Time\r\n01.03.2003;12:00\r\n"; },
         "не является таблицей dBASE"},
        {"shorter than a header", [](std::string& b) { b.resize(20); }, "не является"},
        {"level 7 table", [](std::string& b) { b[0] = 0x04; }, "не является"},
        {"header length past the end", [](std::string& b) { b[9] = 0x40; }, "длина заголовка"},
        {"header length too small", [](std::string& b) { b[8] = 40; }, "длина заголовка"},
        {"record length not the fields'", [](std::string& b) { b[10] = 15; }, "длина записи"},
        {"no terminator", [](std::string& b) { b[96] = 'X'; }, "конца описаний"},
        {"date field not 8 bytes",
         [](std::string& b) {
             // Offset 80 is the width byte of the second descriptor (64 + 16); the record length
             // drops to 13 so that the sum of the widths still agrees and only the 7-byte date
             // field is at fault.
             b[64 + 16] = 7;
             b[10] = 13;
         },
         "поле даты"},
        {"no fields", [](std::string& b) { b[32] = 0x0D; }, "нет полей"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        c.damage(bytes);
        const std::string path = dir.write("bad.dbf", bytes);
        // Both opening modes must refuse; a writable open that fails must not have written
        // anything.
        for (bool writable : {false, true}) {
            DbfFile f;
            try {
                f.open(path, writable);
                ADD_FAILURE() << "opened";
            } catch (const EngineError& e) {
                // The message must name the file as well as the fault.
                EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            }
            // A failed open leaves the object closed.
            EXPECT_FALSE(f.isOpen());
        }
        // The damaged bytes are still exactly on disk after both attempts.
        EXPECT_EQ(dir.read("bad.dbf"), bytes);
    }
    DbfFile f;
    // A file that does not exist is refused with the same exception type.
    EXPECT_THROW(f.open(dir.file("missing.dbf"), false), EngineError);
}

TEST(DbfFile, ReadsTheTablesOfDbaseThreeAndFourWhoeverWroteThem) {
    test::TempDir dir;
    const std::string good =
        dir.read(std::filesystem::path(writeTable(dir, {"a"})).filename().string());
    // Only byte 0 differs between these runs; each of the three values opens and shows the one
    // record.
    for (char version : {'\x03', '\x83', '\x8B'}) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(version)));
        std::string bytes = good;
        bytes[0] = version;
        DbfFile f;
        f.open(dir.write("v.dbf", bytes), false);
        EXPECT_EQ(f.recordCount(), 1u);
    }

    // A writer that stores a character field of 300 bytes puts the high byte of the width
    // in the decimal count.
    std::string wide = good.substr(0, 32) + descriptor("Text", 'C', 300 & 0xFF) + '\x0D';
    // Byte 17 of the descriptor, the decimal count, holds the high byte of the width: 1 * 256 + 44
    // gives 300.
    wide[32 + 17] = 1;
    // The header now has one descriptor: 32 + 32 + 1 = 65 bytes; the record count of 1 is kept
    // from the base table.
    wide[8] = 65;
    // Record length 301 (the flag plus 300) is written as 45 in byte 10 and 1 in byte 11.
    wide[10] = static_cast<char>(301 & 0xFF);
    wide[11] = 1;
    // One record of a live flag, 299 'x' and a final 'y', then the end mark.
    wide += ' ' + std::string(299, 'x') + 'y' + '\x1A';
    DbfFile f;
    f.open(dir.write("wide.dbf", wide), false);
    ASSERT_EQ(f.header().fields.size(), 1u);
    EXPECT_EQ(f.header().fields[0].def.length, 300);
    EXPECT_EQ(dbf::fieldView(f.header().fields[0], f.record(1)).size(), 300u);
}

TEST(DbfFile, OpensWithTheWholeRowsWhateverTheHeaderCountSays) {
    test::TempDir dir;
    const std::string good =
        dir.read(std::filesystem::path(writeTable(dir, {"a", "b", "c"})).filename().string());
    const std::size_t end = 97 + 3 * 14;  // where the end mark is
    struct Case {
        const char* name;
        std::function<void(std::string&)> change;
        std::uint32_t rows;
    };
    // A base of three rows (139 bytes up to the end mark) is altered so that the header count, the
    // data and the end mark disagree; rows is the count the open must report.
    const std::vector<Case> cases = {
        {"count larger than the data (crash mid-import)", [](std::string& b) { b[4] = 9; }, 3},
        {"half-written last row", [&](std::string& b) { b.replace(end, 1, " x"); }, 3},
        {"half-written row under a larger count",
         [&](std::string& b) {
             b.replace(end, 1, " x");
             b[4] = 4;
         },
         3},
        {"rows written after the last count update",
         [&](std::string& b) {
             // Two whole 14-byte rows replace the end mark, the second flagged deleted with '*',
             // and a new end mark follows them, while the count still says 3.
             b.replace(
                 end, 1,
                 std::string(" d") + std::string(12, ' ') + "*e" + std::string(12, ' ') + '\x1A');
             b[4] = 3;
         },
         5},
        {"bytes after the end mark", [&](std::string& b) { b += std::string(40, ' '); }, 3},
        {"no end mark", [&](std::string& b) { b.resize(end); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        c.change(bytes);
        const std::string path = dir.write("c.dbf", bytes);
        DbfFile f;
        f.open(path, false);
        EXPECT_EQ(f.recordCount(), c.rows);
        // Record 3 must read "c" in every case, so the third row is always counted.
        EXPECT_EQ(dbf::fieldView(f.header().fields[0], f.record(3)), "c");
        f.close();
        // A read-only open and close leaves the file byte for byte as it was.
        EXPECT_EQ(dir.read("c.dbf"), bytes);

        // Writing makes the count true and never cuts what is there.
        f.open(path, true);
        f.close();
        const std::string after = dir.read("c.dbf");
        EXPECT_EQ(after.size(), bytes.size());
        // The count at offset 4 becomes the number of whole rows; everything from offset 8 on is
        // kept, half rows and trailing bytes included.
        EXPECT_EQ(after.substr(4, 4), le32(c.rows));
        EXPECT_EQ(after.substr(8), bytes.substr(8));
    }
}

TEST(DbfFile, CountsEachBlockOfAppendsInTheHeaderAsItIsWritten) {
    test::TempDir dir;
    const std::string path = dir.file("big.dbf");
    const DbfHeader h = dbf::newHeader(kFields, path);
    DbfFile::create(path, h);
    DbfFile f;
    f.open(path, true);
    const std::string r = record(h, "x", Date{2003, 3, 1});
    // Reads the count at offset 4 straight from the file, putting the four little-endian bytes
    // together from the high one down.
    const auto headerCount = [&] {
        const std::string head = dir.read("big.dbf").substr(4, 4);
        std::uint32_t count = 0;
        for (int b = 3; b >= 0; --b) count = count << 8 | static_cast<unsigned char>(head[b]);
        return count;
    };
    // A block is written while the next one fills: the header may run behind the whole rows
    // by the block being written, never ahead of them.
    const std::uint32_t blockRecords = (4u << 20) / h.recordLength;
    std::uint32_t written = 0;
    for (std::uint32_t i = 0; i < 700'000; ++i) {
        f.append(r.c_str());
        // Checks at i = 0, 50000 and so on; i + 1 rows have been appended at that point.
        if (i % 50'000 == 0) {
            const std::uint32_t before = headerCount();
            DbfFile reader;
            reader.open(path, false);
            const std::uint32_t after = headerCount();
            // The newest append is never visible yet: a reader finds at most i of the i + 1 rows.
            EXPECT_LE(reader.recordCount(), i);
            written = std::max(written, after);
            // The count read before the reader opened is a floor for what it finds, and the count
            // after it plus one block is a ceiling.
            EXPECT_LE(before, reader.recordCount());
            EXPECT_LE(reader.recordCount(), after + blockRecords);
        }
    }
    EXPECT_GT(written, 0u) << "appends were all held back until close";
    EXPECT_EQ(f.recordCount(), 700'000u);
    // Record numbers start at 1, so record 700000 is the last row appended.
    EXPECT_EQ(dbf::fieldView(h.fields[0], f.record(700'000)), "x");
    f.close();
    DbfFile reader;
    reader.open(path, false);
    EXPECT_EQ(reader.recordCount(), 700'000u);
}

TEST(DbfFile, AFailedWriteKeepsAValidTableOfTheRowsThatReachedTheDisk) {
    test::TempDir dir;
    const std::string path = writeTable(dir, {"a", "b"});
    DbfFile f;
    f.open(path, true);
    const DbfHeader& h = f.header();
    for (int i = 0; i < 20; ++i) f.append(record(h, std::to_string(i), Date{2003, 3, 2}).c_str());
    {
        // Room for 2 old and 10 new rows and half of the 11th.
        test::FileSizeLimit limit(97 + 12 * 14 + 7);
        // The flush must fail, naming the path and the rows lost: 20 waited, 10 fit, 10 are lost.
        try {
            f.flush();
            ADD_FAILURE() << "the write did not fail";
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("не записано строк: 10"), std::string::npos)
                << e.what();
        }
    }
    // The count keeps only the rows on disk: 2 old plus 10 new.
    EXPECT_EQ(f.recordCount(), 12u);
    // Appends still work after the failure once the limit is lifted.
    f.append(record(h, "late", std::nullopt).c_str());
    f.close();

    const std::string bytes = dir.read("t.dbf");
    // 13 whole rows and the end mark: the late row overwrites the 7 bytes of the broken row
    // instead of following them.
    EXPECT_EQ(bytes.size(), 97u + 13 * 14 + 1);
    EXPECT_EQ(bytes.substr(4, 4), le32(13));
    EXPECT_EQ(bytes.back(), '\x1A');
    DbfFile reader;
    reader.open(path, false);
    ASSERT_EQ(reader.recordCount(), 13u);
    // Row 12 is the tenth new one, named "9", and row 13 is the late one.
    EXPECT_EQ(dbf::fieldView(reader.header().fields[0], reader.record(12)), "9");
    EXPECT_EQ(dbf::fieldView(reader.header().fields[0], reader.record(13)), "late");
}

TEST(DbfFile, AWriteFailingBehindTheAppendsCountsEveryRowLostWithIt) {
    // The block being written fails while the next one fills: the rows of both are lost, the
    // file keeps the rows that reached it and counts exactly those.
    test::TempDir dir;
    const std::string path = dir.file("big.dbf");
    const DbfHeader h = dbf::newHeader(kFields, path);
    DbfFile::create(path, h);
    DbfFile f;
    f.open(path, true);
    const std::string r = record(h, "x", Date{2003, 3, 1});
    const std::uint32_t blockRecords = (4u << 20) / h.recordLength;
    // One and a half blocks fit: 299593 + 149796 = 449389 rows.
    const std::uint32_t fit = blockRecords + blockRecords / 2;
    std::uint32_t appended = 0;
    std::string message;
    {
        // The limit again leaves 7 bytes of a half row after the rows that fit.
        test::FileSizeLimit limit(h.headerLength + std::uint64_t{fit} * h.recordLength + 7);
        try {
            // The failure may surface in an append or in the flush; appended then holds how many
            // rows had been handed over.
            for (; appended < 3 * blockRecords; ++appended) f.append(r.c_str());
            f.flush();
        } catch (const EngineError& e) {
            message = e.what();
        }
    }
    ASSERT_FALSE(message.empty()) << "the write did not fail";
    // Every row handed over beyond those that fit is reported lost, from both the failed block and
    // the block filling behind it.
    EXPECT_NE(message.find("не записано строк: " + std::to_string(appended - fit)),
              std::string::npos)
        << message;
    EXPECT_EQ(f.recordCount(), fit);
    f.close();

    const std::string bytes = dir.read("big.dbf");
    // The file keeps exactly the rows that fit, its count says so, and it ends with the end mark.
    EXPECT_EQ(bytes.size(), h.headerLength + std::size_t{fit} * h.recordLength + 1);
    EXPECT_EQ(bytes.substr(4, 4), le32(fit));
    EXPECT_EQ(bytes.back(), '\x1A');
}

}  // namespace
}  // namespace velmora
