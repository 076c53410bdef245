#include "commands/tariff_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_runner.h"
#include "commands/startup.h"
#include "dbase/table.h"
#include "filter/filter_change.h"
#include "filter/mask.h"
#include "filter/record_filter.h"
#include "import/update_journal.h"
#include "platform/codepage.h"
#include "support/call_table_fixture.h"
#include "support/file_size_limit.h"
#include "support/fixed_today.h"
#include "support/recording_view.h"
#include "support/scripted_prompts.h"
#include "support/scripted_windows.h"
#include "support/temp_dir.h"
#include "tariff/local_cost_dialog.h"
#include "tariff/reference_tables.h"

namespace velmora {
namespace {

using test::TestCall;

TestCall call(const char* phone, const char* dlit, const char* inNum = "101") {
    return {Date{2003, 3, 1},
            {{"In_Num", inNum},
             {"Phone_Num", phone},
             {"Dlit", dlit},
             {"Cost", "old"},
             {"Place", "старое"},
             {"Dir", "Исх"}}};
}

// Prompts that also note the call table's mode whenever the progress bar moves or a message
// is shown.
class WatchingPrompts : public test::ScriptedPrompts {
public:
    explicit WatchingPrompts(const CallTable& calls) : m_calls(calls) {}
    void setProgress(int percent) override {
        modes.push_back(m_calls.mode());
        ScriptedPrompts::setProgress(percent);
    }
    Answer message(const std::string& text, const std::string& caption, Buttons buttons) override {
        modes.push_back(m_calls.mode());
        return ScriptedPrompts::message(text, caption, buttons);
    }
    std::vector<CallTable::Mode> modes;

private:
    const CallTable& m_calls;
};

// An installation with the prefixes 8 and 810, the codes 495 (Москва, zone 1 at 2,5) and
// 4955 (Зеленоград, a zone the zone table lacks), and a call database open read-only.
class TariffCommandsTest : public ::testing::Test {
protected:
    void install(char decimalSeparator = ',') {
        SystemFormats formats;
        formats.decimalSeparator = decimalSeparator;
        applySystemFormats(state, formats);
        state.installed = true;
        state.installFolder = InstallFolder(dir.path());
        state.installFolder.createAll();
        dir.write("Tel_Codes/Country_Codes.txt", "8;810;");
        const ReferencePaths paths = ReferencePaths::under(state.installFolder);
        writeTable(
            paths.codes, phoneCodeFields(), phoneCodeIndexes(),
            {{"495", utf8ToCp1251("Москва"), "1"}, {"4955", utf8ToCp1251("Зеленоград"), "9"}});
        writeTable(paths.zones, zoneFields(), zoneIndexes(),
                   {{"1", decimalSeparator == ',' ? "2,5" : "2.5"}});
        test::ScriptedPrompts quiet;
        loadReferenceData(state.reference, state.installFolder, quiet);
        state.reference.setLocalCallCost(1);
    }
    void writeTable(const std::string& path, const std::vector<FieldDef>& fields,
                    const std::vector<IndexDef>& indexes,
                    const std::vector<std::vector<std::string>>& rows) {
        Table table({}, test::fixedToday);
        table.create(path, fields, indexes);
        for (const auto& row : rows) {
            table.append();
            for (std::size_t f = 0; f < row.size(); ++f) table.setText(static_cast<int>(f), row[f]);
            ASSERT_TRUE(table.post());
        }
        table.close();
    }
    void openCalls(const std::vector<TestCall>& calls) {
        Table writer(state.formats, test::fixedToday);
        test::createCallTable(writer, tablePath(), calls);
        writer.close();
        state.callTable.openForReading(tablePath());
    }
    std::string tablePath() const { return dir.file("Bases/calls.dbf"); }
    std::string costAndPlace(std::uint32_t record) const {
        const Table& t = state.callTable.table();
        return test::cellText(t, record, "Cost") + "|" + test::cellText(t, record, "Place");
    }

    test::TempDir dir;
    AppState state;
    test::RecordingView view;
};

TEST_F(TariffCommandsTest, PricesTheWorkedTableWithTheTableWritableOnlyDuringTheRun) {
    for (const char separator : {',', '.'}) {
        SCOPED_TRACE(std::string("decimal separator ") + separator);
        install(separator);
        openCalls({call("84951234567", "0:01:30"), call("84955123456", "0:02:00"),
                   call("2345678", "0:10:00"), call("8101234567890", "0:03:00")});
        WatchingPrompts prompts(state.callTable);
        test::RecordingView shown;

        const PricingResult result = priceCalls(state, prompts, shown);

        EXPECT_EQ(result.rewritten, 4u);
        const std::vector<std::string> expected = {"5|Москва", "0|Зеленоград", "1|Местный",
                                                   "0|Не определено"};
        for (std::uint32_t r = 1; r <= 4; ++r) EXPECT_EQ(costAndPlace(r), expected[r - 1]);
        EXPECT_EQ(prompts.progress, (std::vector<int>{0, 0, 25, 50, 75, 0}));
        using Mode = CallTable::Mode;
        EXPECT_EQ(prompts.modes, (std::vector<Mode>{Mode::Reading, Mode::Writing, Mode::Writing,
                                                    Mode::Writing, Mode::Writing, Mode::Reading}));
        EXPECT_EQ(state.callTable.mode(), Mode::Reading);
        EXPECT_EQ(shown.shown, 1);
        EXPECT_TRUE(prompts.messages.empty()) << "a run that went well says nothing";
        state.callTable.close();
    }
}

// Rows an interrupted "Обновить из..." added are taken back out before the run, as any open
// for writing settles the journal; the run prices the rows that stay.
TEST_F(TariffCommandsTest, AnInterruptedUpdatesRowsGoBeforeTheRun) {
    install();
    openCalls({call("84951234567", "0:01:30"), call("2345678", "0:10:00"),
               call("84955123456", "0:02:00")});
    beginJournal(tablePath(), {JournalKind::UpdateFrom, 2, {}, 0});
    test::ScriptedPrompts prompts;
    EXPECT_EQ(priceCalls(state, prompts, view).rows, 2u);
    EXPECT_EQ(state.callTable.rowCount(), 2);
    EXPECT_EQ(costAndPlace(2), "1|Местный");
    EXPECT_FALSE(std::filesystem::exists(journalPath(tablePath())));
    state.callTable.close();
}

// The rows the filter hides (here by its expression and by the dialled-number mask) keep
// every byte, and the table ends read-only with the same filter and the same rows shown.
TEST_F(TariffCommandsTest, HiddenRowsAreUntouchedThroughTheRealFilter) {
    install();
    openCalls({call("84951234567", "0:01:00", "101"), call("84951234567", "0:02:00", "102"),
               call("2345678", "0:01:00", "103"), call("84957654321", "0:03:00", "101"),
               call("2345679", "0:03:00", "101")});
    Table& table = state.callTable.table();
    ApplyFilterText(table, "In_Num='101'", false);
    state.filter.Mask_Text = "8495%";
    CompileMask(state.filter, state.filter.Mask_Text);
    const RecordFilter mask(state.filter, false, true, nullptr);
    table.setFilterRecord(Table1FilterRecord(mask, table));
    table.setFiltered(true);
    ASSERT_EQ(table.rowCount(), 2u);
    const std::string before = dir.read("Bases/calls.dbf");

    test::ScriptedPrompts prompts;
    EXPECT_EQ(priceCalls(state, prompts, view).rows, 2u);

    EXPECT_EQ(state.callTable.mode(), CallTable::Mode::Reading);
    EXPECT_TRUE(table.isFiltered());
    EXPECT_EQ(table.rowCount(), 2u);
    table.setFiltered(false);
    const std::vector<std::string> expected = {"2,5|Москва", "old|старое", "old|старое",
                                               "7,5|Москва", "old|старое"};
    for (std::uint32_t r = 1; r <= 5; ++r) EXPECT_EQ(costAndPlace(r), expected[r - 1]) << r;
    const std::string after = dir.read("Bases/calls.dbf");
    const std::size_t header = static_cast<unsigned char>(before[8]) |
                               static_cast<std::size_t>(static_cast<unsigned char>(before[9])) << 8;
    const std::size_t length = static_cast<unsigned char>(before[10]) |
                               static_cast<std::size_t>(static_cast<unsigned char>(before[11]))
                                   << 8;
    for (const std::size_t hidden : {2, 3, 5}) {
        const std::size_t at = header + (hidden - 1) * length;
        EXPECT_EQ(after.substr(at, length), before.substr(at, length)) << "row " << hidden;
    }
}

// Calls whose duration cannot be read are counted in one message, shown once the table is
// read-only and shown again.
TEST_F(TariffCommandsTest, UnreadableDurationsAreToldOnceAtTheEnd) {
    install();
    openCalls({call("84951234567", ""), call("84951234567", "0:01:00"), call("84951234567", "abc"),
               call("2345678", "")});
    WatchingPrompts prompts(state.callTable);
    prompts.expectMessage("Не удалось прочитать длительность звонков: 2", "Сообщение");

    EXPECT_EQ(priceCalls(state, prompts, view).unreadableDurations, 2u);

    EXPECT_EQ(prompts.modes.back(), CallTable::Mode::Reading);
    EXPECT_EQ(view.shown, 1);
    EXPECT_EQ(costAndPlace(1), "0|Москва");
    EXPECT_EQ(costAndPlace(3), "0|Москва");
}

// The disk refuses the run's writes from the third row on: the error says the run did not
// finish, the rows before keep their prices, and the table is read-only and shown again with
// its filter, the progress bar back at 0.
TEST_F(TariffCommandsTest, AFailedRunLeavesTheTableReadOnlyAndShown) {
    install();
    openCalls({call("84951234567", "0:01:00"), call("2345678", "0:01:00"),
               call("84951234567", "0:02:00"), call("84951234567", "0:03:00"),
               call("84951234567", "0:03:00", "999")});
    ApplyFilterText(state.callTable.table(), "In_Num='101'", false);
    const std::string bytes = dir.read("Bases/calls.dbf");
    const std::size_t header = static_cast<unsigned char>(bytes[8]) |
                               static_cast<std::size_t>(static_cast<unsigned char>(bytes[9])) << 8;
    const std::size_t length = static_cast<unsigned char>(bytes[10]) |
                               static_cast<std::size_t>(static_cast<unsigned char>(bytes[11])) << 8;
    test::ScriptedPrompts prompts;
    prompts.expectError("Тарификация не завершена: цены записаны у первых 2 звонков из 4.");
    {
        test::FileSizeLimit limit(header + 2 * length + 10);
        runCommand(prompts, [&] { priceCalls(state, prompts, view); });
    }
    prompts.verifyAllShown();
    EXPECT_EQ(state.callTable.mode(), CallTable::Mode::Reading);
    EXPECT_TRUE(state.callTable.table().isFiltered());
    EXPECT_EQ(state.callTable.rowCount(), 4);
    EXPECT_EQ(view.shown, 1);
    EXPECT_EQ(prompts.progress.back(), 0);
    state.callTable.table().setFiltered(false);
    const std::vector<std::string> expected = {"2,5|Москва", "1|Местный", "old|старое",
                                               "old|старое", "old|старое"};
    for (std::uint32_t r = 1; r <= 5; ++r) EXPECT_EQ(costAndPlace(r), expected[r - 1]) << r;
}

// A call table whose file went away cannot be opened for the run, nor again afterwards: the
// database is closed, so the window does not show a table that is gone.
TEST_F(TariffCommandsTest, ATableThatCannotBeOpenedAgainClosesTheDatabase) {
    install();
    openCalls({call("84951234567", "0:01:00")});
    view.databaseOpen = true;
    std::filesystem::remove(tablePath());
    test::ScriptedPrompts prompts;
    prompts.expectError("не найдена").expectError("не найдена");

    EXPECT_FALSE(runCommand(prompts, [&] { priceCalls(state, prompts, view); }));

    EXPECT_FALSE(state.callTable.isOpen());
    EXPECT_FALSE(view.databaseOpen);
    EXPECT_EQ(view.count, 0);
    EXPECT_EQ(prompts.progress.back(), 0);
}

// The viewer gets the phone code table's rows with the coefficients looked up, while the
// table is read-only; a table that was writable before is writable again after it.
TEST_F(TariffCommandsTest, TheCodeViewerShowsTheTableReadOnly) {
    install();
    Table& codes = state.reference.codes();
    for (const bool writableBefore : {false, true}) {
        SCOPED_TRACE(writableBefore ? "writable before" : "read-only before");
        codes.reopen(writableBefore ? OpenMode::Writable : OpenMode::ReadOnly);
        test::ScriptedWindows windows;
        std::vector<TnCodes> shown;
        bool readOnlyWhileShown = false;
        windows.expectCodeViewer([&](const std::vector<TnCodes>& rows) {
            shown = rows;
            readOnlyWhileShown = codes.isReadOnly();
        });
        viewPhoneCodes(state, windows);
        EXPECT_TRUE(readOnlyWhileShown);
        EXPECT_EQ(shown, (std::vector<TnCodes>{{"495", utf8ToCp1251("Москва"), "1", "2,5"},
                                               {"4955", utf8ToCp1251("Зеленоград"), "9", ""}}));
        EXPECT_TRUE(codes.isOpen());
        EXPECT_EQ(codes.isReadOnly(), !writableBefore);
    }
}

// The local call cost dialog opens over the current cost; "ОК" with a number stores it
// (shown again as typed next time), a refused text keeps the dialog and the cost, "Отмена"
// changes nothing.
TEST_F(TariffCommandsTest, TheLocalCostDialogSetsTheCost) {
    install();
    test::ScriptedPrompts prompts;
    prompts.expectMessage("Некорректный числовой формат при вводе коофициентов!", "Сообщение")
        .expectMessage("Не введена стоимость местного звонка!", "Сообщение");
    const auto typing = [&](std::vector<std::string> texts) {
        return [&prompts, texts](double cost, char separator) {
            LocalCostDialog dialog(cost, separator, prompts);
            for (const std::string& text : texts) {
                dialog.setText(text);
                dialog.ok();
            }
            if (dialog.outcome() == LocalCostOutcome::Open) dialog.cancel();
            return dialog.cost();
        };
    };
    std::vector<std::string> shownTexts;
    test::ScriptedWindows windows;
    windows.expectLocalCostDialog(typing({"1.5", "1,5"}))
        .expectLocalCostDialog([&](double cost, char separator) {
            shownTexts.push_back(LocalCostDialog(cost, separator, prompts).text());
            return std::nullopt;
        })
        .expectLocalCostDialog(typing({""}));

    editLocalCallCost(state, windows);
    EXPECT_EQ(state.reference.localCallCost(), 1.5);
    editLocalCallCost(state, windows);
    EXPECT_EQ(shownTexts, std::vector<std::string>{"1,5"});
    EXPECT_EQ(state.reference.localCallCost(), 1.5);
    editLocalCallCost(state, windows);
    EXPECT_EQ(state.reference.localCallCost(), 1.5);
}

// The command line's forms of the two dialogs' "ОК".
TEST_F(TariffCommandsTest, CostAndPrefixesFromTexts) {
    install();
    test::ScriptedPrompts prompts;
    EXPECT_TRUE(setLocalCallCost(state, "2,25", prompts));
    EXPECT_EQ(state.reference.localCallCost(), 2.25);
    prompts.expectMessage("Некорректный числовой формат при вводе коофициентов!", "Сообщение");
    EXPECT_FALSE(setLocalCallCost(state, "2.25", prompts));
    EXPECT_EQ(state.reference.localCallCost(), 2.25);

    EXPECT_TRUE(setPrefixList(state, "810;;8;", prompts));
    EXPECT_EQ(state.reference.prefixes(), (std::vector<CCodes>{{"810"}, {""}, {"8"}}));
    EXPECT_EQ(dir.read("Tel_Codes/Country_Codes.txt"), "810;;8;");
    prompts.expectMessage("Список пуст!", "Сообщение");
    EXPECT_FALSE(setPrefixList(state, "", prompts));
    EXPECT_EQ(dir.read("Tel_Codes/Country_Codes.txt"), "810;;8;");
}

}  // namespace
}  // namespace velmora
