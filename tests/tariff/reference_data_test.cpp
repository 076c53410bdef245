/*
 * Tests loadReferenceData and the editors replaceZones and savePrefixes. Each test writes a fake
 * installation into a temporary folder: a prefix file, a phone-code table and a zone table.
 * Startup loads the prefixes, opens both tables and builds a cached code list with each code's
 * zone coefficient. It shows a message and falls back when the prefix file or the zone table is
 * missing, or the code table cannot be opened. ScriptedPrompts checks that exactly the expected
 * messages are shown. The editors refuse input the files could not hold, and they leave files and
 * caches as they were.
 */
#include "tariff/reference_data.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dbase/table.h"
#include "platform/codepage.h"
#include "support/dbf_tools.h"
#include "support/fixed_today.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "tariff/reference_tables.h"

namespace velmora {
namespace {

// The message expected when the phone-code table has to be recreated empty.
const char* const kDamaged =
    "Таблица телефонных кодов повреждена. Необходимо обновление этой таблицы путем "
    "импортирования данных из текстового файла. ";

// An installation folder with reference files written by the test.
class ReferenceDataTest : public ::testing::Test {
protected:
    // Needs folder to be built before paths. The member order below gives this, so moving folder
    // after paths would break the constructor.
    ReferenceDataTest() : paths(ReferencePaths::under(folder)) {}

    void writeTable(const std::string& path, const std::vector<FieldDef>& fields,
                    const std::vector<IndexDef>& indexes,
                    const std::vector<std::vector<std::string>>& rows) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        Table table({}, test::fixedToday);
        table.create(path, fields, indexes);
        for (const auto& row : rows) {
            table.append();
            // Cells are set by field index in row order, so each row lists values in the table's
            // field order.
            for (std::size_t f = 0; f < row.size(); ++f) table.setText(static_cast<int>(f), row[f]);
            ASSERT_TRUE(table.post());
        }
        table.close();
    }
    void writeCodes(const std::vector<std::vector<std::string>>& rows) {
        writeTable(paths.codes, phoneCodeFields(), phoneCodeIndexes(), rows);
    }
    void writeZones(const std::vector<std::vector<std::string>>& rows) {
        writeTable(paths.zones, zoneFields(), zoneIndexes(), rows);
    }
    void writeInstallation() {
        // A prefix file ends each code with ';'. Codes Saratov's zone as "01", a key the zone
        // table lacks.
        dir.write("Tel_Codes/Country_Codes.txt", "8;810;");
        writeCodes(
            {{"495", "Moscow", "1"}, {"4955", "Zelenograd", "5"}, {"8452", "Saratov", "01"}});
        writeZones({{"1", "2,5"}, {"2", "1,75"}});
    }
    ReferenceStartup load() { return loadReferenceData(data, folder, prompts); }

    test::TempDir dir;
    InstallFolder folder{dir.path()};
    ReferencePaths paths;
    test::ScriptedPrompts prompts;
    ReferenceData data{{}, test::fixedToday};
};

TEST_F(ReferenceDataTest, StartupLoadsPrefixesTablesAndCache) {
    writeInstallation();
    // Set on purpose before loading, to show what startup does to it.
    data.setLocalCallCost(3);

    const ReferenceStartup result = load();

    EXPECT_TRUE(result.prefixesLoaded);
    EXPECT_FALSE(result.codesRecreated);
    EXPECT_FALSE(result.zonesMissing);
    EXPECT_EQ(data.prefixes(), (std::vector<CCodes>{{"8"}, {"810"}}));
    EXPECT_TRUE(data.codes().isOpen());
    EXPECT_TRUE(data.zones().isOpen());
    // A zone the zone table lacks, and 01 against 1, give blank coefficients.
    EXPECT_EQ(data.phoneCodes(), (std::vector<TnCodes>{{"495", "Moscow", "1", "2,5"},
                                                       {"4955", "Zelenograd", "5", ""},
                                                       {"8452", "Saratov", "01", ""}}));
    // Loading resets the local call cost to 0, so the 3 set above does not survive.
    EXPECT_EQ(data.localCallCost(), 0);
    EXPECT_EQ(data.zonePairs(), (std::vector<KeyValue>{{"1", "2,5"}, {"2", "1,75"}}));
}

TEST_F(ReferenceDataTest, WithoutThePrefixFileNothingIsLoaded) {
    writeInstallation();
    // Without the prefix file, startup stops before opening either table.
    std::filesystem::remove(paths.prefixes);
    prompts.expectMessage("Файл " + paths.prefixes + " не найден!", "Сообщение");

    const ReferenceStartup result = load();

    EXPECT_FALSE(result.prefixesLoaded);
    EXPECT_TRUE(data.prefixes().empty());
    EXPECT_FALSE(data.codes().isOpen());
    EXPECT_FALSE(data.zones().isOpen());
    EXPECT_TRUE(data.phoneCodes().empty());
    // Paths are still filled in, so later commands know where the tables belong.
    EXPECT_EQ(data.paths().codes, paths.codes);  // the zones editor can still make its table
}

TEST_F(ReferenceDataTest, APhoneCodeTableThatCannotBeOpenedIsRecreatedEmpty) {
    struct Case {
        const char* what;
        std::optional<std::string> codesBytes;  // none: no file
    };
    const std::vector<Case> cases = {
        {"missing", std::nullopt},
        {"not a dBASE table", std::string("not a table at all")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeInstallation();
        std::filesystem::remove(paths.codes);
        // Clears any .bad file left by the previous case, so the check below sees only this case's
        // file.
        std::filesystem::remove(paths.codes + ".bad");
        if (c.codesBytes) dir.write("Tel_Codes/Codes.dbf", *c.codesBytes);
        // Both a missing file and an unreadable one lead to the same damaged-table message.
        prompts.expectMessage(kDamaged, "Сообщение");

        const ReferenceStartup result = load();

        EXPECT_TRUE(result.prefixesLoaded);
        EXPECT_TRUE(result.codesRecreated);
        EXPECT_FALSE(result.zonesMissing);
        EXPECT_TRUE(data.codes().isOpen());
        EXPECT_EQ(data.codes().recordCount(), 0u);
        EXPECT_TRUE(data.phoneCodes().empty());
        // Reads the new file with the external dbfread reader, to show that other dBASE readers
        // accept it: four fields and no rows.
        const test::DbfreadTable read = test::readWithDbfread(paths.codes);
        ASSERT_TRUE(read.ok) << read.output;
        EXPECT_EQ(read.fields.size(), 4u);
        EXPECT_TRUE(read.rows.empty());
        // What was there is kept aside, not destroyed.
        if (c.codesBytes) {
            EXPECT_EQ(dir.read("Tel_Codes/Codes.dbf.bad"), *c.codesBytes);
        }
        prompts.verifyAllShown();
    }
}

TEST_F(ReferenceDataTest, AMissingZoneTableKeepsThePhoneCodes) {
    writeInstallation();
    std::filesystem::remove(paths.zones);
    // The check later shows that startup did not rewrite the code table.
    const std::string codesBefore = dir.read("Tel_Codes/Codes.dbf");
    prompts.expectMessage("Таблица зон не открыта: Таблица " + paths.zones +
                              " не найдена. Таблица телефонных кодов сохранена, но коэффициенты "
                              "зон будут пустыми, пока таблица зон не будет задана командой "
                              "\"Таблица зон и коофициентов...\".",
                          "Сообщение");

    const ReferenceStartup result = load();

    EXPECT_TRUE(result.zonesMissing);
    EXPECT_FALSE(result.codesRecreated);
    EXPECT_EQ(dir.read("Tel_Codes/Codes.dbf"), codesBefore);
    EXPECT_EQ(data.phoneCodes(), (std::vector<TnCodes>{{"495", "Moscow", "1", ""},
                                                       {"4955", "Zelenograd", "5", ""},
                                                       {"8452", "Saratov", "01", ""}}));
    EXPECT_TRUE(data.zonePairs().empty());
}

TEST_F(ReferenceDataTest, ZonesEditorRewritesTheZoneTableAndTheCache) {
    writeInstallation();
    load();

    // Zone "01" now matches Saratov's "01", because keys compare as exact strings and "01" is not
    // "1".
    EXPECT_TRUE(replaceZones(data, {{"1", "3"}, {"5", "0,5"}, {"01", "7"}}, prompts));

    EXPECT_EQ(data.phoneCodes(), (std::vector<TnCodes>{{"495", "Moscow", "1", "3"},
                                                       {"4955", "Zelenograd", "5", "0,5"},
                                                       {"8452", "Saratov", "01", "7"}}));
    const test::DbfreadTable read = test::readWithDbfread(paths.zones);
    ASSERT_TRUE(read.ok) << read.output;
    // Both zone columns are 40-character text fields.
    EXPECT_EQ(read.fields, (std::vector<std::string>{"Keys:C:40", "Values:C:40"}));
    EXPECT_EQ(read.rows,
              (std::vector<std::vector<std::string>>{{"1", "3"}, {"5", "0,5"}, {"01", "7"}}));
    // Its index is whole for other readers, and still refuses a zone it holds.
    EXPECT_EQ(test::indexDump(dir.file("Tel_Codes/Indexes.mdx"), "ZONE_IND"),
              (std::vector<std::string>{"01 3", "1 1", "5 2"}));
    // The index holds each key with its record number, in key order. Appending a zone that already
    // exists, 5, must then fail through the index's refusal.
    Table zones({}, test::fixedToday);
    zones.open(paths.zones, OpenMode::Writable);
    zones.append();
    zones.setText(0, "5");
    EXPECT_FALSE(zones.post());
}

TEST_F(ReferenceDataTest, DuplicateZonesChangeNothing) {
    struct Case {
        const char* what;
        std::vector<KeyValue> pairs;
        std::string key;  // named in the message
    };
    const std::string forty(40, '7');
    // Each case has two keys that the 40-character key field would store alike. Trailing blanks
    // and text past 40 characters are lost, and two empty pairs share the empty key. The message
    // names the key as it would be stored.
    const std::vector<Case> cases = {
        {"same key", {{"1", "2"}, {"2", "3"}, {"1", "4"}}, "1"},
        {"trailing blanks", {{"3 ", "2"}, {"3", "3"}}, "3"},
        {"alike in the first 40 characters", {{forty + "1", "2"}, {forty + "2", "3"}}, forty},
        {"two empty pairs", {{"", ""}, {"1", "1"}, {"", ""}}, ""},
        {"Cyrillic", {{utf8ToCp1251("Зона"), "1"}, {utf8ToCp1251("Зона"), "2"}}, "Зона"},
    };
    writeInstallation();
    load();
    // The zone table lives in Tel_Codes/Indexes.dbf, with its index in Indexes.mdx. Both must keep
    // every byte after a refused edit.
    const std::string zonesBefore = dir.read("Tel_Codes/Indexes.dbf");
    const std::string indexBefore = dir.read("Tel_Codes/Indexes.mdx");
    const std::vector<TnCodes> cacheBefore = data.phoneCodes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.expectMessage("Номер зоны \"" + c.key + "\" встречается в таблице зон " +
                                  paths.zones +
                                  " больше одного раза, а номера зон не должны повторяться. "
                                  "Таблица зон не изменена.",
                              "Сообщение");

        // A refused edit returns false and leaves the tables open, so the next edit can proceed.
        EXPECT_FALSE(replaceZones(data, c.pairs, prompts));

        prompts.verifyAllShown();
        EXPECT_EQ(dir.read("Tel_Codes/Indexes.dbf"), zonesBefore);
        EXPECT_EQ(dir.read("Tel_Codes/Indexes.mdx"), indexBefore);
        EXPECT_EQ(data.phoneCodes(), cacheBefore);
        EXPECT_TRUE(data.zones().isOpen());
        EXPECT_TRUE(data.codes().isOpen());
    }
}

TEST_F(ReferenceDataTest, ZonesEditorAfterAStartupThatStoppedOpensTheTables) {
    writeCodes({{"495", "Moscow", "1"}});
    prompts.expectMessage("Файл " + paths.prefixes + " не найден!", "Сообщение");
    // Startup stops without a prefix file, leaving both tables closed.
    load();
    EXPECT_TRUE(data.zonePairs().empty());

    // The editor opens the tables itself, writes the zone and rebuilds the cached code list from
    // it.
    EXPECT_TRUE(replaceZones(data, {{"1", "2"}}, prompts));

    EXPECT_TRUE(data.zones().isOpen());
    EXPECT_TRUE(data.codes().isOpen());
    EXPECT_EQ(data.phoneCodes(), (std::vector<TnCodes>{{"495", "Moscow", "1", "2"}}));
}

TEST_F(ReferenceDataTest, PrefixesAreSavedAsTheFileHoldsThem) {
    writeInstallation();
    load();

    // Empty codes and leading blanks are saved unchanged.
    EXPECT_TRUE(savePrefixes(data, {"8", "810", "", " 7"}, prompts));

    // Each code is followed by ';', so the file parses back into the same list.
    EXPECT_EQ(dir.read("Tel_Codes/Country_Codes.txt"), "8;810;; 7;");
    const std::vector<CCodes> expected = {{"8"}, {"810"}, {""}, {" 7"}};
    EXPECT_EQ(data.prefixes(), expected);
    EXPECT_EQ(parsePrefixList(dir.read("Tel_Codes/Country_Codes.txt")), expected);
}

TEST_F(ReferenceDataTest, PrefixesThatTheFileCouldNotKeepAreRefused) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::string message;
    };
    // An empty list, and a code holding the separator ';', could not be written as the prefix file
    // needs.
    const std::vector<Case> cases = {
        {"empty list", {}, "Список пуст!"},
        {"a ; inside",
         {"8", utf8ToCp1251("8;10")},
         "Префикс \"8;10\" содержит знак \";\", которым в файле префиксов разделяются префиксы. "
         "Уберите его: список префиксов не сохранен."},
    };
    writeInstallation();
    load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.expectMessage(c.message, "Сообщение");
        EXPECT_FALSE(savePrefixes(data, c.lines, prompts));
        prompts.verifyAllShown();
        // A refused save leaves both the file and the loaded prefixes as they were.
        EXPECT_EQ(dir.read("Tel_Codes/Country_Codes.txt"), "8;810;");
        EXPECT_EQ(data.prefixes(), (std::vector<CCodes>{{"8"}, {"810"}}));
    }
}

TEST_F(ReferenceDataTest, ExitClosesTheTablesAndEmptiesTheLists) {
    writeInstallation();
    load();
    // Closing both shuts the tables and empties the prefix list and the cached codes.
    data.close();
    EXPECT_FALSE(data.codes().isOpen());
    EXPECT_FALSE(data.zones().isOpen());
    EXPECT_TRUE(data.prefixes().empty());
    EXPECT_TRUE(data.phoneCodes().empty());
}

}  // namespace
}  // namespace velmora
