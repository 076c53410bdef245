/*
 * Tests priceTable, which writes Cost and Place into the visible rows of an open call table, using
 * Tariff pricing with a prefix list, phone codes, zone coefficients and a local call cost. The
 * tests build a small dBASE call file in a temporary folder and run the pricing. They then read
 * the cells back, or compare raw file bytes to show which bytes a run may touch. A run reports its
 * counts in PricingResult and its progress through a callback. It refuses a read-only table, and
 * it stops with PricingInterrupted when a write fails partway through the rows.
 */
#include "tariff/pricing_run.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "support/call_table_fixture.h"
#include "support/fixed_today.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using test::cellText;
using test::TestCall;

// Builds one outgoing call. Cost and Place start with marker values, so a test can tell a row that
// was never written from one that was priced.
TestCall call(const char* phone, const char* dlit, const char* cost = "old",
              const char* place = "старое") {
    return {Date{2003, 3, 1},
            {{"In_Num", "101"},
             {"Phone_Num", phone},
             {"Dlit", dlit},
             {"Cost", cost},
             {"Place", place},
             {"Dir", "Исх"}}};
}

// Only the decimal separator differs between the two locales under test. The other formats keep
// their defaults.
SystemFormats withSeparator(char decimalSeparator) {
    SystemFormats f;
    f.decimalSeparator = decimalSeparator;
    return f;
}

// Moscow's coefficient of 2.5 is written with the locale's own separator, so it parses in both
// locales. Zelenograd's zone has no coefficient, and its calls price to 0. Local calls cost 1.
// Durations use ':' between their parts.
Tariff referenceTariff(const SystemFormats& formats,
                       std::vector<CCodes> prefixes = {{"8"}, {"810"}}) {
    const std::string coefficient = formats.decimalSeparator == ',' ? "2,5" : "2.5";
    return Tariff(std::move(prefixes),
                  {{"495", utf8ToCp1251("Москва"), "1", coefficient},
                   {"4955", utf8ToCp1251("Зеленоград"), "9", ""}},
                  1, formats, ':');
}

class PricingRunTest : public ::testing::Test {
protected:
    std::string path() const { return m_dir.file("calls.dbf"); }
    std::string fileBytes() const { return m_dir.read("calls.dbf"); }
    // Joins the Cost and Place text of one record with '|', so a single comparison checks both
    // fields.
    std::string costAndPlace(std::uint32_t record) const {
        return cellText(table, record, "Cost") + "|" + cellText(table, record, "Place");
    }

    test::TempDir m_dir;
    // The fixture's own table, with default formats. The fixture's tests create the call file
    // through it.
    Table table{{}, test::fixedToday};
};

// Trace for the first row: the prefix 8 leaves 4951234567. That matches 495 but not 4955. 1:30
// bills 2 started minutes, and 2 × 2.5 = 5. The second row matches 4955, whose zone has no
// coefficient, so it costs 0. The third row has no prefix, so it costs the local 1. The fourth row
// loses the prefix 8, and the rest, 101…, matches no code.
TEST_F(PricingRunTest, WorkedTableOnCommaAndPointLocales) {
    for (const char sep : {',', '.'}) {
        SCOPED_TRACE(std::string("decimal separator ") + sep);
        const SystemFormats formats = withSeparator(sep);
        Table calls(formats, test::fixedToday);
        test::createCallTable(calls, path(),
                              {call("84951234567", "0:01:30"), call("84955123456", "0:02:00"),
                               call("2345678", "0:10:00"), call("8101234567890", "0:03:00")});
        std::vector<int> progress;
        const PricingResult result =
            priceTable(calls, referenceTariff(formats), [&](int p) { progress.push_back(p); });
        EXPECT_EQ(result.rows, 4u);
        EXPECT_EQ(result.priced, 4u);
        EXPECT_EQ(result.rewritten, 4u);
        EXPECT_EQ(result.unreadableDurations, 0u);
        // One report per visible row, before that row: with 4 rows these are 0, 25, 50 and 75. No
        // report of 100 is given.
        EXPECT_EQ(progress, (std::vector<int>{0, 25, 50, 75}));
        // Reopened read-only, so the checks below read what the run left in the file.
        calls.reopen(OpenMode::ReadOnly);
        const std::vector<std::string> expected = {"5|Москва", "0|Зеленоград", "1|Местный",
                                                   "0|Не определено"};
        for (std::uint32_t r = 1; r <= 4; ++r) {
            EXPECT_EQ(cellText(calls, r, "Cost") + "|" + cellText(calls, r, "Place"),
                      expected[r - 1]);
            EXPECT_EQ(cellText(calls, r, "Dir"), "Исх");  // no other column changes
        }
        calls.close();
    }
}

TEST_F(PricingRunTest, HiddenRowsAreNotTouched) {
    test::createCallTable(table, path(),
                          {call("84951234567", "0:01:00"), call("84951234567", "0:02:00"),
                           call("2345678", "0:01:00"), call("84951234567", "0:03:00")});
    // Only odd records stay visible, so only records 1 and 3 are priced and counted in rows.
    table.setFilterRecord([](const Table&, std::uint32_t record) { return record % 2 == 1; });
    table.setFiltered(true);
    const PricingResult result = priceTable(table, referenceTariff(SystemFormats{}));
    EXPECT_EQ(result.rows, 2u);
    // With SystemFormats{}, the cost is printed as "2,5": one minute times 2.5, using the default
    // comma separator.
    EXPECT_EQ(costAndPlace(1), "2,5|Москва");
    EXPECT_EQ(costAndPlace(2), "old|старое");
    EXPECT_EQ(costAndPlace(3), "1|Местный");
    EXPECT_EQ(costAndPlace(4), "old|старое");
}

// With no prefixes nothing is priced, and a second run over priced rows finds nothing to
// change: in both cases the file keeps every byte.
TEST_F(PricingRunTest, RowsThatNothingChangesAreNotWritten) {
    test::createCallTable(table, path(),
                          {call("84951234567", "0:01:00"), call("2345678", "", "", "")});
    // Closed and reopened, so the file on disk is complete before its bytes are captured as the
    // baseline.
    table.close();
    table.open(path(), OpenMode::Writable);
    const std::string before = fileBytes();
    // An empty prefix list makes Tariff::price return nothing for every row. No row is priced and
    // no byte is written.
    const PricingResult none = priceTable(table, referenceTariff(SystemFormats{}, {}));
    EXPECT_EQ(none.priced, 0u);
    EXPECT_EQ(none.rewritten, 0u);
    table.close();
    EXPECT_EQ(fileBytes(), before);

    table.open(path(), OpenMode::Writable);
    // Both rows change: the Moscow call gets a cost and a city, and the row with an empty cost and
    // place gets the local price.
    EXPECT_EQ(priceTable(table, referenceTariff(SystemFormats{})).rewritten, 2u);
    table.close();
    const std::string priced = fileBytes();
    table.open(path(), OpenMode::Writable);
    const PricingResult again = priceTable(table, referenceTariff(SystemFormats{}));
    // The second run still prices both rows, but it finds the stored text equal to the new text.
    // It rewrites neither row.
    EXPECT_EQ(again.priced, 2u);
    EXPECT_EQ(again.rewritten, 0u);
    table.close();
    EXPECT_EQ(fileBytes(), priced);
}

// A city name longer than Place is stored cut, and the cut text counts as unchanged later.
TEST_F(PricingRunTest, LongCityNameIsCutToPlace) {
    test::createCallTable(table, path(), {call("8495", "0:01:00")});
    const std::string longName = "Петропавловск-Камчатский";
    // Local cost 0, zone "1" with coefficient 1, and ':' as the time separator. The one call is
    // 8495, lasting one minute.
    const Tariff tariff({{"8"}}, {{"495", utf8ToCp1251(longName), "1", "1"}}, 0, {}, ':');
    EXPECT_EQ(priceTable(table, tariff).rewritten, 1u);
    // The 24-character name is kept to its first 20 characters, the width of Place in this table.
    EXPECT_EQ(cellText(table, 1, "Place"), "Петропавловск-Камчат");
    // The second run compares against the cut name it stored, so it sees no change.
    EXPECT_EQ(priceTable(table, tariff).rewritten, 0u);
}

TEST_F(PricingRunTest, UnreadableDurationsArePricedZeroAndCounted) {
    test::createCallTable(table, path(),
                          {call("84951234567", ""), call("84951234567", "0:01:00"),
                           call("84951234567", "abc"), call("2345678", "")});
    const PricingResult result = priceTable(table, referenceTariff(SystemFormats{}));
    // Only the empty and "abc" durations of Moscow calls are counted. The local call with an empty
    // duration is not counted, because local pricing never reads the duration.
    EXPECT_EQ(result.unreadableDurations, 2u);
    EXPECT_EQ(costAndPlace(1), "0|Москва");
    EXPECT_EQ(costAndPlace(2), "2,5|Москва");
    EXPECT_EQ(costAndPlace(3), "0|Москва");
    EXPECT_EQ(costAndPlace(4), "1|Местный");
    EXPECT_EQ(unreadableDurationsMessage(result), "Не удалось прочитать длительность звонков: 2");
    // With nothing unreadable there is no message to show.
    EXPECT_EQ(unreadableDurationsMessage(PricingResult{}), std::nullopt);
}

TEST_F(PricingRunTest, ReadOnlyTableIsRefusedBeforeAnyChange) {
    test::createCallTable(table, path(), {call("84951234567", "0:01:00")});
    table.reopen(OpenMode::ReadOnly);
    const std::string before = fileBytes();
    // The refusal comes before any row is written, so the file keeps every byte.
    EXPECT_THROW(priceTable(table, referenceTariff(SystemFormats{})), EngineError);
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(PricingRunTest, NoVisibleRow) {
    test::createCallTable(table, path(), {call("84951234567", "0:01:00")});
    // The filter hides every record, so there are no rows to price and the callback is never
    // called.
    table.setFilterRecord([](const Table&, std::uint32_t) { return false; });
    table.setFiltered(true);
    std::vector<int> progress;
    const PricingResult result =
        priceTable(table, referenceTariff(SystemFormats{}), [&](int p) { progress.push_back(p); });
    EXPECT_EQ(result.rows, 0u);
    EXPECT_TRUE(progress.empty());
}

// The disk refuses writes past a point in the third record or at its start, as a full disk
// would: the run stops with an error that says it did not finish, the two rows before keep
// their prices, and the third, wherever the write was cut, is as it was, as is the rest. Run
// in a child process, whose file size limit dies with it.
TEST_F(PricingRunTest, FailedWriteStopsTheRunBetweenRows) {
    test::createCallTable(table, path(),
                          {call("84951234567", "0:01:00"), call("2345678", "0:01:00"),
                           call("84951234567", "0:02:00"), call("84951234567", "0:03:00")});
    // Starts at 1 because each dBASE record begins with one deletion-flag byte. The lengths of the
    // fields before Cost are then added, giving Cost's offset within a record.
    std::size_t costOffset = 1;
    for (const FieldDef& f : table.fields()) {
        if (f.name == "Cost") break;
        costOffset += static_cast<std::size_t>(f.length);
    }
    table.close();
    const std::string before = fileBytes();
    // The dBASE header stores the header length and the record length as little-endian 16-bit
    // values at bytes 8–9 and 10–11.
    const std::size_t headerLength =
        static_cast<unsigned char>(before[8]) | static_cast<unsigned char>(before[9]) << 8;
    const std::size_t recordLength =
        static_cast<unsigned char>(before[10]) | static_cast<unsigned char>(before[11]) << 8;
    // Two whole records follow the header before the third one starts.
    const std::size_t thirdRecord = headerLength + 2 * recordLength;

    // The three cuts fall at the start of the third record, one byte into its Cost field, and at
    // its last byte.
    for (const std::size_t cut : {std::size_t{0}, costOffset + 1, recordLength - 1}) {
        SCOPED_TRACE("cut " + std::to_string(cut) + " bytes into the third record");
        // Each cut starts from the unpriced file.
        m_dir.write("calls.dbf", before);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // With SIGXFSZ ignored, a write past the size limit fails with an error instead of
            // killing the child. That lets the run report the failure itself.
            std::signal(SIGXFSZ, SIG_IGN);
            // The file size limit is a byte count, so no write may end past thirdRecord + cut. It
            // applies only to the child process.
            const rlimit limit{thirdRecord + cut, thirdRecord + cut};
            setrlimit(RLIMIT_FSIZE, &limit);
            Table calls{{}, test::fixedToday};
            calls.open(path(), OpenMode::Writable);
            try {
                priceTable(calls, referenceTariff(SystemFormats{}));
            } catch (const PricingInterrupted& e) {
                const bool saysSo = std::string(e.what()).starts_with(
                    "Тарификация не завершена: цены записаны у "
                    "первых 2 звонков из 4. ");
                // _exit leaves the child without running the test framework's exit handlers. The
                // status code tells the parent which way the run ended: 0 when it stopped after
                // two rows with the expected message.
                _exit(e.rowsDone() == 2 && saysSo ? 0 : 2);
            } catch (...) {
                _exit(3);
            }
            // Reached only if the run finished without throwing, which this limit should prevent.
            _exit(4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);

        const std::string after = fileBytes();
        EXPECT_EQ(after.size(), before.size());
        // The first two records may differ, since they were priced. From the third record on, the
        // bytes must match the original file exactly.
        EXPECT_EQ(after.substr(thirdRecord), before.substr(thirdRecord));
        table.open(path());
        EXPECT_EQ(table.rowCount(), 4u);
        EXPECT_EQ(costAndPlace(1), "2,5|Москва");
        // The local call in record 2 was priced before the failed write.
        EXPECT_EQ(costAndPlace(2), "1|Местный");
        EXPECT_EQ(costAndPlace(3), "old|старое");
        EXPECT_EQ(costAndPlace(4), "old|старое");
        table.close();
    }
}

// A kill during the write of a block of priced rows may leave any prefix of the block in the
// file. A row's old and new bytes differ only in Cost and Place, so wherever the write
// stopped, no other column and no index entry has changed, at most the one row it stopped in
// holds a mix of old and new Cost and Place, and running the pricing again gives exactly the
// file a whole run gives.
TEST_F(PricingRunTest, AWriteStoppedAnywhereIsMendedByRunningAgain) {
    // The stored Cost and Place differ from what pricing gives, so every row changes. Row 3's
    // "7,25" and "x" stand in for an earlier price.
    const std::vector<TestCall> calls = {call("84951234567", "0:01:30", "100", "Старое место"),
                                         call("2345678", "0:10:00", "", ""),
                                         call("84955123456", "0:02:00", "7,25", "x")};
    test::createCallTable(table, path(), calls);
    table.close();
    const std::string old = fileBytes();
    const std::string oldIndex = m_dir.read("calls.mdx");
    const std::size_t headerLength =
        static_cast<unsigned char>(old[8]) | static_cast<unsigned char>(old[9]) << 8;
    const std::size_t recordLength =
        static_cast<unsigned char>(old[10]) | static_cast<unsigned char>(old[11]) << 8;

    table.open(path(), OpenMode::Writable);
    priceTable(table, referenceTariff(SystemFormats{}));
    table.close();
    const std::string priced = fileBytes();
    // Pricing leaves the header alone, so every cut below lands in record bytes.
    ASSERT_EQ(priced.substr(0, headerLength), old.substr(0, headerLength));
    EXPECT_EQ(m_dir.read("calls.mdx"), oldIndex) << "no indexed column changes";

    // Collects the text of every column except Cost and Place. Pricing must leave these columns
    // the same in every row.
    const auto columns = [&](std::uint32_t record) {
        std::string texts;
        for (const FieldDef& f : table.fields()) {
            if (f.name != "Cost" && f.name != "Place")
                texts += cellText(table, record, f.name) + "|";
        }
        return texts;
    };
    table.open(path());
    std::vector<std::string> pricedTexts, unchangedColumns;
    for (std::uint32_t r = 1; r <= 3; ++r) {
        pricedTexts.push_back(costAndPlace(r));
        unchangedColumns.push_back(columns(r));
    }
    table.close();
    // Row 2 stored an empty cost and place, so its old text is just the separator.
    const std::vector<std::string> oldTexts = {"100|Старое место", "|", "7,25|x"};

    // Outside Cost and Place old and new bytes are the same, so stopping there is stopping at
    // the edge of one of them: every point in and around the two fields of each row is tried.
    std::vector<std::size_t> cuts;
    table.open(path());
    for (std::uint32_t r = 0; r < 3; ++r) {
        // The first byte of a record is its deletion flag, so the field offsets start one byte in.
        std::size_t offset = headerLength + r * recordLength + 1;
        for (const FieldDef& f : table.fields()) {
            const auto length = static_cast<std::size_t>(f.length);
            if (f.name == "Cost" || f.name == "Place") {
                // Every offset from a field's first byte up to one past its last byte is a cut
                // point. This covers a cut before, inside and after the field.
                for (std::size_t at = offset; at <= offset + length; ++at) cuts.push_back(at);
            }
            offset += length;
        }
    }
    table.close();
    for (const std::size_t cut : cuts) {
        // The record in which the cut falls. Counting from 1 matches how the table numbers
        // records.
        const auto cutRow = static_cast<std::uint32_t>((cut - headerLength) / recordLength) + 1;
        SCOPED_TRACE("write stopped at byte " + std::to_string(cut));
        // Simulates the stopped write: priced bytes up to the cut, old bytes after it.
        m_dir.write("calls.dbf", priced.substr(0, cut) + old.substr(cut));
        table.open(path());
        for (std::uint32_t r = 1; r <= 3; ++r) {
            EXPECT_EQ(columns(r), unchangedColumns[r - 1]) << r;
            // Rows before the cut row hold their new prices and rows after it hold their old ones.
            // The cut row's Cost and Place may be a mix, so they are not checked.
            if (r < cutRow) {
                EXPECT_EQ(costAndPlace(r), pricedTexts[r - 1]) << r;
            }
            if (r > cutRow) {
                EXPECT_EQ(costAndPlace(r), oldTexts[r - 1]) << r;
            }
        }
        table.reopen(OpenMode::Writable);
        priceTable(table, referenceTariff(SystemFormats{}));
        table.close();
        // A full run over the mixed file rewrites every changed row and gives back exactly the
        // bytes of the whole run.
        EXPECT_EQ(fileBytes(), priced);
        EXPECT_EQ(m_dir.read("calls.mdx"), oldIndex);
    }
}

}  // namespace
}  // namespace velmora
