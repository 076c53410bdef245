// The summary as a command: the window it opens over the visible calls, the drill-down
// through the filter bar's list filter, and the export of its table.
#include "commands/summary_commands.h"

#include <gtest/gtest.h>

#include "dbase/table.h"
#include "filter/list_filter_model.h"
#include "output/summary_model.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/text_file.h"
#include "substitution/substitution_table.h"
#include "support/filter_rig.h"

namespace velmora {
namespace {

using Records = std::vector<std::uint32_t>;

class SummaryCommandsTest : public ::testing::Test, protected test::FilterRig {
protected:
    /// Opens the summary; `work` stands in for the person in its window.
    void summary(const std::function<void(SummaryModel&)>& work) {
        windows.expectSummaryWindow(work);
        showSummary(state, view, prompts, windows);
        windows.verifyAllShown();
    }
    /// The row of the group whose text is `text` (UTF-8).
    static int rowOf(const SummaryModel& model, const std::string& text) {
        for (std::size_t r = 0; r < model.view().rowCount; ++r) {
            if (model.row(r)[0] == text) return static_cast<int>(r);
        }
        ADD_FAILURE() << "no row " << text;
        return -1;
    }
    /// The memo's lines as a list filter on `column`, through the list's item `item`.
    void list(int column, int item, const std::string& memo) {
        windows.expectListFilter(false, [&](ListFilterModel& m, const SettleFilterDialog& close) {
            m.setMemoText(memo);
            EXPECT_TRUE(close(m.ok()));
        });
        pick(column, item);
    }
    void bindExtensions(const std::vector<KeyValue>& pairs) {
        const std::string path = dir.file("slot0.dbf");
        writePairs(path, pairs, PairWrite::Replace, test::fixedToday);
        state.bindings.bind(0, path);
        reinstallRecordFilter(state);
    }
};

TEST_F(SummaryCommandsTest, DrillDownShowsExactlyTheGroupAsTheListDialogWould) {
    FilterState drilled;
    summary([&](SummaryModel& model) {
        EXPECT_EQ(model.view().rowCount, 4u);  // 101, 102, 103 and the totals
        model.drillDown(rowOf(model, "102"));
        EXPECT_EQ(shown(), (Records{2, 5}));
        EXPECT_EQ(model.view().rowCount, 2u);  // the summary follows the filter
        EXPECT_EQ(model.row(0)[1], "2");
        drilled = state.filter;
    });
    EXPECT_EQ(state.filterBar.selected(kInNumColumn), 2);  // "Список номеров..."
    EXPECT_EQ(view.count, 2);

    // The list dialog's OK on the same value leaves the same filter.
    test::FilterRig byDialog;
    byDialog.windows.expectListFilter(false, [&](ListFilterModel& m, const SettleFilterDialog& s) {
        m.setMemoText("102");
        EXPECT_TRUE(s(m.ok()));
    });
    byDialog.pick(kInNumColumn, 2);
    EXPECT_EQ(byDialog.state.filter, drilled);
    EXPECT_EQ(byDialog.shown(), (Records{2, 5}));
}

TEST_F(SummaryCommandsTest, DrillDownOnABoundNameShowsEveryCallOfTheName) {
    // Two extensions share a name; 103 has none and falls in the blank group.
    bindExtensions({{"101", utf8ToCp1251("Бухгалтерия")}, {"102", utf8ToCp1251("Бухгалтерия")}});
    summary([&](SummaryModel& model) {
        model.sortBy(0);
        EXPECT_EQ(model.row(0)[0], "(пусто)");
        EXPECT_EQ(model.row(1)[0], "Бухгалтерия");
        model.drillDown(1);
        EXPECT_EQ(shown(), (Records{1, 2, 4, 5, 6}));
        model.drillDown(0);  // the summary shows only that group now
        EXPECT_EQ(shown(), (Records{1, 2, 4, 5, 6}));
    });
    pick(kInNumColumn, 0);  // "Все..."
    summary([&](SummaryModel& model) {
        model.drillDown(rowOf(model, "(пусто)"));
        EXPECT_EQ(shown(), (Records{3}));
    });
}

TEST_F(SummaryCommandsTest, DrillDownKeepsTheOtherColumnsFilters) {
    list(kExtLineColumn, 2, "1");  // calls 1 and 3
    summary([&](SummaryModel& model) {
        EXPECT_EQ(model.view().status, "Звонков: 2, групп: 2");
        model.drillDown(rowOf(model, "103"));
        EXPECT_EQ(shown(), (Records{3}));
    });
}

TEST_F(SummaryCommandsTest, DrillDownShowsAHiddenBarFirst) {
    hideFilterBar(state, view);
    EXPECT_FALSE(view.filterBarShown);
    summary([&](SummaryModel& model) {
        EXPECT_EQ(model.row(0)[0], "101");
        model.drillDown(0);
    });
    EXPECT_TRUE(view.filterBarShown);
    EXPECT_TRUE(state.filterBar.isShown());
    EXPECT_EQ(shown(), (Records{1, 4, 6}));
}

TEST_F(SummaryCommandsTest, ExportWritesTheTableOrSaysWhyNot) {
    state.installed = true;
    const std::string out = dir.file("CSV_Files/summary.csv");
    prompts.expectSaveFile(out);
    prompts.expectSaveFile(state.callTable.path());
    prompts.expectMessage("Невозможно создать файл!", "Сообщение");
    prompts.expectSaveFile(std::nullopt);
    summary([&](SummaryModel& model) {
        model.exportCsv();
        model.exportCsv();
        model.exportCsv();
    });
    EXPECT_EQ(*readWholeFile(out), utf8ToCp1251("101;3;0:05:07;24;19,05\r\n"
                                                "102;2;0:00:00;100;79,37\r\n"
                                                "103;1;1:00:00;2;1,59\r\n"
                                                "Итого;6;1:05:07;126;100\r\n"));
    ASSERT_FALSE(prompts.saveChoices.empty());
    EXPECT_EQ(prompts.saveChoices[0].fileName, "Summary");
    EXPECT_EQ(prompts.saveChoices[0].filter, "CSV файл (.csv)|*.csv");
    EXPECT_EQ(prompts.saveChoices[0].initialDir, state.installFolder.path(Subfolder::CsvFiles));
}

TEST_F(SummaryCommandsTest, ClosedTableOpensNoWindow) {
    state.callTable.close();
    EXPECT_THROW(showSummary(state, view, prompts, windows), EngineError);
    EXPECT_TRUE(windows.opened.empty());
}

}  // namespace
}  // namespace velmora
