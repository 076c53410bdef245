/*
 * Tests the import of "code;name;zone" text into Codes.dbf. parsePhoneCodeLine is tested on single
 * lines, parsePhoneCodes on whole texts and on random bytes. A fixture then points ReferenceData
 * at a temporary install folder and checks the written table with dbfread and the program's own
 * Table, the coefficient lookup, progress reports, empty input and a file that cannot be read.
 */
#include "tariff/phone_code_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "dbase/table.h"
#include "platform/codepage.h"
#include "support/dbf_tools.h"
#include "support/fixed_today.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "tariff/reference_data.h"
#include "tariff/reference_tables.h"

namespace velmora {
namespace {

// Expected texts are converted to CP1251, since the rows carry names in that encoding.
std::string cp(const char* utf8) { return utf8ToCp1251(utf8); }

TEST(PhoneCodeLine, SplitsCodeNameAndZone) {
    struct Case {
        const char* what;
        std::string line;  // without its line feed
        std::optional<PhoneCodeRow> row;
    };
    const std::string twentyFive = "1234567890123456789012345";
    // Only the first two ';' split the line, so the zone keeps the rest. One trailing CR is
    // stripped. Each field is cut to 20 bytes, with blanks and leading zeros kept. A line with
    // fewer than two ';', or empty once its CR is gone, gives no row.
    const std::vector<Case> cases = {
        {"CR LF line end", cp("495;Москва;1\r"), PhoneCodeRow{"495", cp("Москва"), "1"}},
        {"LF line end keeps the zone whole", cp("495;Москва;1"),
         PhoneCodeRow{"495", cp("Москва"), "1"}},
        {"only one CR is the line end", "495;M;1\r\r", PhoneCodeRow{"495", "M", "1\r"}},
        {"a third ; stays in the zone", "495;M;1;2\r", PhoneCodeRow{"495", "M", "1;2"}},
        {"empty zone", "495;M;\r", PhoneCodeRow{"495", "M", ""}},
        {"empty zone without CR", "495;M;", PhoneCodeRow{"495", "M", ""}},
        {"all empty", ";;", PhoneCodeRow{"", "", ""}},
        {"zone 01 stays 01", "8452;X;01", PhoneCodeRow{"8452", "X", "01"}},
        {"blanks are kept", " 495 ; M ; 1 ", PhoneCodeRow{" 495 ", " M ", " 1 "}},
        {"long texts cut to 20", twentyFive + ";" + twentyFive + ";" + twentyFive + "\r",
         PhoneCodeRow{twentyFive.substr(0, 20), twentyFive.substr(0, 20),
                      twentyFive.substr(0, 20)}},
        {"a single ;", cp("495;Москва"), std::nullopt},
        {"no ;", "495", std::nullopt},
        {"empty line", "", std::nullopt},
        {"a lone CR", "\r", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(parsePhoneCodeLine(c.line), c.row);
    }
}

TEST(PhoneCodeText, TakesEveryLineWhateverItsEnd) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> zones;  // one per row
    };
    // LF ends a line; CR LF, lone LF and a missing final line end all give the same rows. Blank
    // lines, ";" and "xyz" are skipped. Duplicates come back as two rows, since removing them
    // happens only when they are written to the table.
    const std::vector<Case> cases = {
        {"CR LF", "495;A;1\r\n812;B;2\r\n", {"1", "2"}},
        {"LF only", "495;A;1\n812;B;2\n", {"1", "2"}},
        {"last line without a line end", "495;A;1\n812;B;2", {"1", "2"}},
        {"last line ending in CR alone", "495;A;1\r\n812;B;2\r", {"1", "2"}},
        {"skipped lines between", "\n495;A;1\n;\n\r\nxyz\n812;B;2\n\n", {"1", "2"}},
        {"duplicates are the table's business", "495;A;1\n495;B;2\n", {"1", "2"}},
        {"empty file", "", {}},
        {"a lone line feed", "\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> zones;
        for (const PhoneCodeRow& row : parsePhoneCodes(c.text)) zones.push_back(row.zone);
        EXPECT_EQ(zones, c.zones);
    }
}

// Any bytes at all: the reader takes what it can and never fails.
TEST(PhoneCodeText, AnyBytesAreRead) {
    std::mt19937 random(12);
    // Twelve bytes from the literal plus a NUL; ';' three times and LF twice make fields and lines
    // frequent.
    const std::string alphabet = std::string(";;;\r\n\n0123\xC0\xFF", 12) + std::string(1, '\0');
    for (int round = 0; round < 2000; ++round) {
        // Texts of 0 to 63 bytes.
        std::string bytes(random() % 64, ' ');
        for (char& c : bytes) c = alphabet[random() % alphabet.size()];
        for (const PhoneCodeRow& row : parsePhoneCodes(bytes)) {
            ASSERT_LE(row.code.size(), 20u);
            ASSERT_LE(row.zone.size(), 20u);
        }
    }
}

class PhoneCodeImportTest : public ::testing::Test {
protected:
    // Points data at the temporary install; Tel_Codes is made up front because Codes.dbf is
    // written there.
    PhoneCodeImportTest() {
        data.setPaths(ReferencePaths::under(InstallFolder(dir.path())));
        std::filesystem::create_directories(dir.path() + "/Tel_Codes");
    }

    // Writes the zones table with key and value in fields 0 and 1, then reopens it in data so the
    // import looks up coefficients from these pairs.
    void writeZones(const std::vector<KeyValue>& pairs) {
        Table zones({}, test::fixedToday);
        zones.create(data.paths().zones, zoneFields(), zoneIndexes());
        for (const KeyValue& p : pairs) {
            zones.append();
            zones.setText(0, p.key);
            zones.setText(1, p.value);
            ASSERT_TRUE(zones.post());
        }
        zones.close();
        data.openZones();
    }

    PhoneCodeImport import(std::string_view text) {
        // Every progress report is collected, so tests can compare the whole sequence.
        return importPhoneCodes(data, text, [&](int p) { progress.push_back(p); });
    }

    std::vector<std::vector<std::string>> tableRows() {
        std::vector<std::vector<std::string>> rows;
        // The coefficient is left out here; CoefficientsAreLookedUpAsText compares it separately.
        for (const TnCodes& c : data.phoneCodes()) rows.push_back({c.code, c.name, c.zone});
        return rows;
    }

    test::TempDir dir;
    ReferenceData data{{}, test::fixedToday};
    std::vector<int> progress;
};

TEST_F(PhoneCodeImportTest, FirstLineOfACodeWinsAndOtherReadersAgree) {
    const std::string text =
        cp("495;Москва;1\r\n"
           "812;Санкт-Петербург;2\n"
           "495;Москва-дубль;3\r\n"
           "4212;Хабаровск\r\n"
           "\r\n"
           "8452;Саратов;01;резерв\r\n"
           "123456789012345678901234;Очень длинное название города;123456789012345678901\n"
           "123456789012345678909;Тот же код после обрезки;1\n"
           "3452;Тюмень;7");

    // Of nine lines, "4212;Хабаровск" (one ';') and the empty line are skipped: 2. The second
    // "495" is a duplicate, and so is the 21-digit code, whose first 20 digits equal those of the
    // 24-digit code: 2. That leaves 5 rows.
    const PhoneCodeImport summary = import(text);

    EXPECT_EQ(summary.rows, 5u);
    EXPECT_EQ(summary.duplicates, 2u);
    EXPECT_EQ(summary.skipped, 2u);
    const std::vector<std::vector<std::string>> expected = {
        {"495", cp("Москва"), "1"},
        {"812", cp("Санкт-Петербург"), "2"},
        {"8452", cp("Саратов"), cp("01;резерв")},
        {"12345678901234567890", cp("Очень длинное назван"), "12345678901234567890"},
        {"3452", cp("Тюмень"), "7"},
    };
    EXPECT_EQ(tableRows(), expected);

    // dbfread serves as an independent reader of the file: all four fields are C:20, in cp1251,
    // and the fourth, Zone_Value, is empty on disk.
    const test::DbfreadTable read = test::readWithDbfread(data.paths().codes);
    ASSERT_TRUE(read.ok) << read.output;
    EXPECT_EQ(read.encoding, "cp1251");
    EXPECT_EQ(read.fields, (std::vector<std::string>{"City_Code:C:20", "City_Name:C:20",
                                                     "City_Index:C:20", "Zone_Value:C:20"}));
    ASSERT_EQ(read.rows.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // dbfread gives back decoded text, so the expected CP1251 bytes are converted to UTF-8 for
        // the comparison.
        EXPECT_EQ(read.rows[i], (std::vector<std::string>{cp1251ToUtf8(expected[i][0]),
                                                          cp1251ToUtf8(expected[i][1]),
                                                          cp1251ToUtf8(expected[i][2]), ""}));
    }

    // The unique tag on disk still refuses a code the table holds.
    Table codes({}, test::fixedToday);
    // Reopened writable to show that the one index on the file is unique: posting an existing
    // "812" again is refused.
    codes.open(data.paths().codes, OpenMode::Writable);
    ASSERT_EQ(codes.indexes().size(), 1u);
    EXPECT_TRUE(codes.indexes()[0].unique);
    codes.append();
    codes.setText(0, "812");
    EXPECT_FALSE(codes.post());
}

TEST_F(PhoneCodeImportTest, CoefficientsAreLookedUpAsText) {
    // Zones match by text, so "01" does not find key "1" and "9" finds no key; both are left
    // without a coefficient.
    writeZones({{"1", "2,5"}, {"2", "1,75"}});
    import("495;A;1\r\n812;B;2\r\n8452;C;01\r\n4212;D;9\r\n");

    const std::vector<TnCodes> expected = {
        {"495", "A", "1", "2,5"},
        {"812", "B", "2", "1,75"},
        {"8452", "C", "01", ""},
        {"4212", "D", "9", ""},
    };
    EXPECT_EQ(data.phoneCodes(), expected);
}

TEST_F(PhoneCodeImportTest, ProgressFollowsTheLinesAndEndsAtZero) {
    // Four lines of 10 bytes, the second skipped: 25, 50, 75 and 100 percent.
    import(
        "495;Abc;1\n"
        "495000000\n"
        "812;Abc;2\n"
        "813;Abc;3\n");
    // Each line is 10 bytes with its LF, so progress goes up by 10 of 40 bytes per line, skipped
    // line included, after an opening 0; a closing 0 follows.
    EXPECT_EQ(progress, (std::vector<int>{0, 25, 50, 75, 100, 0}));

    // 8 of 15 bytes, then a last line without a line end, which ends past the text: 100.
    progress.clear();
    import("495;A;1\n812;B;2");
    // 8 * 100 / 15 = 53.3, reported as 53.
    EXPECT_EQ(progress, (std::vector<int>{0, 53, 100, 0}));
}

TEST_F(PhoneCodeImportTest, AnEmptyFileLeavesAnEmptyTable) {
    import("495;A;1\n");
    ASSERT_EQ(data.phoneCodes().size(), 1u);

    // An empty import after one row replaces the table: no rows in memory, the table still open
    // with zero records, and dbfread reading it as empty.
    const PhoneCodeImport summary = import("");

    EXPECT_EQ(summary.rows, 0u);
    EXPECT_TRUE(data.phoneCodes().empty());
    EXPECT_TRUE(data.codes().isOpen());
    EXPECT_EQ(data.codes().recordCount(), 0u);
    const test::DbfreadTable read = test::readWithDbfread(data.paths().codes);
    ASSERT_TRUE(read.ok) << read.output;
    EXPECT_TRUE(read.rows.empty());
}

TEST_F(PhoneCodeImportTest, AFileThatCannotBeReadChangesNothing) {
    import("495;A;1\n");
    // The file's bytes are taken before the failed import, so the comparison below shows that not
    // a byte changed.
    const std::string before = dir.read("Tel_Codes/Codes.dbf");
    const std::string missing = dir.file("nowhere/codes.txt");
    test::ScriptedPrompts prompts;
    // The message quotes the path exactly as it was passed.
    prompts.expectMessage("Файл " + missing + " не найден!", "Сообщение");

    // A missing file gives nullopt, keeps the row in memory and reports no progress at all.
    EXPECT_EQ(importPhoneCodeFile(data, missing, prompts), std::nullopt);

    EXPECT_EQ(dir.read("Tel_Codes/Codes.dbf"), before);
    EXPECT_EQ(data.phoneCodes().size(), 1u);
    EXPECT_TRUE(prompts.progress.empty());
}

TEST_F(PhoneCodeImportTest, TheFileCommandImportsWithProgress) {
    // The file command reports through prompts.setProgress: 0, then 100 after the single line,
    // then 0.
    const std::string path = dir.write("codes.txt", "495;A;1\r\n");
    test::ScriptedPrompts prompts;

    const std::optional<PhoneCodeImport> summary = importPhoneCodeFile(data, path, prompts);

    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->rows, 1u);
    EXPECT_EQ(prompts.progress, (std::vector<int>{0, 100, 0}));
    // No zones table was written, so the coefficient stays empty.
    EXPECT_EQ(data.phoneCodes(), (std::vector<TnCodes>{{"495", "A", "1", ""}}));
}

}  // namespace
}  // namespace velmora
