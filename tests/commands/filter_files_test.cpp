// "Сохранить параметры фильтрации..." and "Загрузить параметры фильтрации...": the file
// choices, the bytes written, what a load sets, and the files a load refuses.
#include "commands/filter_files.h"

#include <gtest/gtest.h>

#include "dbase/table.h"
#include "filter/date_filter_model.h"
#include "filter/mask_filter_model.h"
#include "platform/text_file.h"
#include "support/filter_rig.h"

namespace velmora {
namespace {

using Records = std::vector<std::uint32_t>;

// The helpers go through the same dialogs a user would. setFilters picks the date and mask items,
// while save and load queue the file choice, and any expected refusal message, before calling the
// command.
class FilterFilesTest : public ::testing::Test, protected test::FilterRig {
protected:
    /// A date range over March 2003 without Saturdays and Sundays, and the mask "8495x%".
    void setFilters() {
        windows.expectDateFilter([](DateFilterModel& m, const SettleFilterDialog& close) {
            const char* fields[] = {"1", "3", "2003", "31", "3", "2003"};
            for (int f = 0; f < DateFilterModel::kFields; ++f) m.setField(f, fields[f]);
            m.setWeekdayBox(5, true);
            m.setWeekdayBox(6, true);
            close(m.ok());
        });
        pick(kDateColumn, 1);
        windows.expectMaskFilter([](MaskFilterModel& m, const SettleFilterDialog& close) {
            m.setText("8495x%");
            close(m.ok());
        });
        pick(kPhoneNumColumn, 1);
    }
    // The install folder's Filters subfolder, where both file choices start.
    std::string filters() const { return state.installFolder.path(Subfolder::Filters); }
    std::string save(const std::string& name) {
        const std::string path = dir.file("Filters/" + name);
        prompts.expectSaveFile(path);
        EXPECT_TRUE(saveFilterParameters(state, prompts));
        return path;
    }
    /// Loads the file at `path` through the open choice; `refusal` is the message expected.
    bool load(const std::string& path, const std::string& refusal = "") {
        prompts.expectOpenFile(path);
        // An empty refusal means the load is expected to succeed without any message.
        if (!refusal.empty()) prompts.expectMessage(refusal, "Сообщение");
        return loadFilterParameters(state, view, prompts);
    }
};

TEST_F(FilterFilesTest, SaveWritesTheTwentyLines) {
    setFilters();
    const std::string path = save("weekdays.ftr");
    // The twenty lines are twelve column expressions (only the date one set, since the mask sits
    // in no expression), seven weekday flags from Sunday, and the mask text.
    EXPECT_EQ(readWholeFile(path),
              "(Date>='01.03.2003')and(Date<='31.03.2003')\n\n\n\n\n\n\n\n\n\n\n\n"
              "1\n0\n0\n0\n0\n0\n1\n8495x%\n");
    ASSERT_EQ(prompts.saveChoices.size(), 1u);
    const FileChoice& choice = prompts.saveChoices[0];
    EXPECT_EQ(choice.title, "Сохранение параметров фильтрации");
    EXPECT_EQ(choice.initialDir, filters());
    EXPECT_EQ(choice.filter, "FTR файл (.ftr)|*.ftr");
    EXPECT_EQ(choice.defaultExt, "ftr");
    EXPECT_EQ(choice.fileName, "Default");
    EXPECT_TRUE(choice.overwritePrompt);
}

TEST_F(FilterFilesTest, SaveRefusesAnEmptyFilterBeforeAskingForAFile) {
    // Only the expressions and the mask count as filter parameters. With them all empty, save
    // refuses despite the set flag and never opens the file choice.
    state.filter.Skip_Day[0] = 1;  // flags alone are no filter
    prompts.expectMessage("Не введены параметры фильтрации!", "Сообщение");
    EXPECT_FALSE(saveFilterParameters(state, prompts));
    EXPECT_TRUE(prompts.saveChoices.empty());
}

TEST_F(FilterFilesTest, SaveThatCannotCreateTheFileSaysSo) {
    setFilters();
    // A folder that does not exist makes creating the file fail after the choice.
    prompts.expectSaveFile(dir.file("no such folder/a.ftr"));
    prompts.expectMessage("Невозможно создать файл!", "Сообщение");
    EXPECT_FALSE(saveFilterParameters(state, prompts));
}

TEST_F(FilterFilesTest, SaveAllLoadBringsTheFiltersBack) {
    setFilters();
    const Records filtered = shown();
    // Only call 4 fits both the date range on a kept weekday and the mask.
    ASSERT_EQ(filtered, (Records{4}));
    const FilterState saved = state.filter;
    const std::string path = save("weekdays.ftr");
    // Item 0 on every list clears all expressions and the mask, so the load must restore
    // everything.
    for (int list = 0; list < kFilterLists; ++list) pick(list, 0);
    ASSERT_EQ(shown().size(), 6u);
    view.count = -1;

    EXPECT_TRUE(load(path));
    EXPECT_EQ(state.filter.Col_Filter, saved.Col_Filter);
    EXPECT_EQ(state.filter.Filter_Text, saved.Filter_Text);
    EXPECT_EQ(state.filter.Skip_Day, saved.Skip_Day);
    EXPECT_EQ(state.filter.Mask_Text, saved.Mask_Text);
    EXPECT_EQ(state.filter.Mask_Parts, saved.Mask_Parts);
    for (int list = 0; list < kFilterLists; ++list) {
        SCOPED_TRACE(list);
        // The bool compares as 1, so only the date and phone lists, whose filters the file
        // carries, must show item 1.
        EXPECT_EQ(state.filterBar.selected(list), list == kDateColumn || list == kPhoneNumColumn);
    }
    EXPECT_EQ(shown(), filtered);
    EXPECT_EQ(view.count, -1) << "loading leaves the count label";

    ASSERT_EQ(prompts.openChoices.size(), 1u);
    const FileChoice& choice = prompts.openChoices[0];
    EXPECT_EQ(choice.title, "Введите имя файла параметров фильтрации");
    EXPECT_EQ(choice.initialDir, filters());
    // Unlike the save choice, the open choice also offers all files and proposes no name.
    EXPECT_EQ(choice.filter, "FTR файл (.ftr)|*.ftr|Все файлы|*.*");
    EXPECT_EQ(choice.defaultExt, "ftr");
    EXPECT_EQ(choice.fileName, "");
}

// The file's expressions and flags replace the ones in force; a mask in force stays when the
// file has none, and an empty line 1 leaves the date list as it is.
TEST_F(FilterFilesTest, LoadReplacesTheExpressionsAndKeepsAMaskInForce) {
    setFilters();
    const std::string path = dir.write("Filters/list.ftr",
                                       "\n\n\n((In_Num='101'))\n\n\n\n\n\n\n\n\n"
                                       "0\n0\n0\n0\n0\n0\n0\n\n");
    EXPECT_TRUE(load(path));
    // The date range drops out of Filter_Text, while the date list keeps its range mode.
    EXPECT_EQ(state.filter.Filter_Text, "((In_Num='101'))");
    EXPECT_EQ(state.filter.Mask_Text, "8495x%");
    EXPECT_TRUE(state.filterBar.dateRangeMode());
    EXPECT_TRUE(state.filterBar.maskInForce());
    // The mask still in force, together with In_Num 101, leaves calls 1, 4 and 6.
    EXPECT_EQ(shown(), (Records{1, 4, 6}));
}

TEST_F(FilterFilesTest, RefusedFilesChangeNothing) {
    setFilters();
    const FilterState before = state.filter;
    const Records shownBefore = shown();
    // A valid twenty-line file with no filter. Each case below spoils it in one way: a line short,
    // a stray carriage return, a non-number flag, a % before the mask's end, an unreadable
    // expression, or an unknown field.
    const std::string twenty = "\n\n\n\n\n\n\n\n\n\n\n\n0\n0\n0\n0\n0\n0\n0\n\n";
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"nineteen lines", twenty.substr(1)},
        {"a carriage return", "\r" + twenty},
        {"a flag that is no number", std::string(12, '\n') + "x\n0\n0\n0\n0\n0\n0\n\n"},
        {"a % before the end of the mask", twenty.substr(0, twenty.size() - 1) + "8%5\n"},
        {"an expression the engine cannot read", "(Date>='1'\n" + twenty.substr(1)},
        {"a field no call table has", "(Nope='1')\n" + twenty.substr(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.write("Filters/bad.ftr", c.bytes);
        // Every damaged file gets the same message with its path, and the state and the shown rows
        // stay as before.
        EXPECT_FALSE(load(path, "Файл " + path + " поврежден!"));
        EXPECT_EQ(state.filter, before);
        EXPECT_EQ(shown(), shownBefore);
    }
    const std::string missing = dir.file("Filters/none.ftr");
    // A missing file gets its own message, distinct from the one for a damaged file.
    EXPECT_FALSE(load(missing, "Файл " + missing + " не найден!"));
    EXPECT_EQ(state.filter, before);
}

// What velmora-cli count --filter counts: the same calls as the window after the load.
TEST_F(FilterFilesTest, ASavedFilterOnAFreshStateShowsWhatTheWindowShows) {
    setFilters();
    const std::string path = save("weekdays.ftr");
    const Records expected = shown();

    test::FilterRig fresh;
    // The fresh state starts with every weekday flag set, so matching the window's rows shows that
    // the load replaces those flags.
    fresh.state.filter.Skip_Day = {1, 1, 1, 1, 1, 1, 1};
    // applySavedFilter takes the path directly, with no file choice, and also shows the filter
    // bar.
    EXPECT_TRUE(applySavedFilter(fresh.state, fresh.view, fresh.prompts, path));
    EXPECT_EQ(fresh.shown(), expected);
    EXPECT_TRUE(fresh.view.filterBarShown);
}

}  // namespace
}  // namespace velmora
