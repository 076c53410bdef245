// The filter bar's lists and the filter dialogs as commands: what each pick, OK, Enter,
// Cancel and Escape does to the filter state, the lists, the call table and the count.
#include "commands/filter_dialogs.h"

#include <gtest/gtest.h>

#include "dbase/table.h"
#include "filter/date_filter_model.h"
#include "filter/list_filter_model.h"
#include "filter/mask_filter_model.h"
#include "filter/range_filter_model.h"
#include "filter/time_filter_model.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/text_file.h"
#include "substitution/substitution_table.h"
#include "support/filter_rig.h"

namespace velmora {
namespace {

using Records = std::vector<std::uint32_t>;
// The record numbers of all six calls in the rig's call table; shown() returns the visible ones in
// this form, so a test expecting every call compares with kAll.
const Records kAll = {1, 2, 3, 4, 5, 6};

// FilterRig supplies the state, the view, the scripted windows and prompts, dir, waits, pick and
// shown. The helpers here queue a dialog's script first and then pick the list item that opens
// that dialog.
class FilterDialogsTest : public ::testing::Test, protected test::FilterRig {
protected:
    /// A date range over March 2003 with the weekdays of `boxes` left out, through the
    /// dialog's OK (or Enter).
    void dateRange(std::initializer_list<int> boxes, bool enter = false) {
        // The script fills the six day, month and year fields of both bounds, ticks the weekday
        // boxes to leave out, and closes through OK or Enter. close returns whether the dialog
        // accepted that close.
        windows.expectDateFilter([&](DateFilterModel& m, const SettleFilterDialog& close) {
            const char* fields[] = {"1", "3", "2003", "31", "3", "2003"};
            for (int f = 0; f < DateFilterModel::kFields; ++f) m.setField(f, fields[f]);
            for (int box : boxes) m.setWeekdayBox(box, true);
            EXPECT_TRUE(close(enter ? m.keyDown(kKeyEnter) : m.ok()));
        });
        // Item 1 of the date list opens the date dialog; item 0 is "Все...".
        pick(kDateColumn, 1);
    }
    /// The memo's lines as a list filter on `column`, through the list's item `item`.
    void list(int column, int item, const std::string& memo) {
        // false selects the plain list dialog; editPrefixes below passes true for the prefix
        // variant.
        windows.expectListFilter(false, [&](ListFilterModel& m, const SettleFilterDialog& close) {
            m.setMemoText(memo);
            EXPECT_TRUE(close(m.ok()));
        });
        pick(column, item);
    }
    /// Binds the slot of `column` (0 In_Num, 1 Ext_Line, 2 Phone_Num) to these pairs.
    void bind(int slot, const std::vector<KeyValue>& pairs) {
        // Each slot gets its own file, so binding one slot leaves another slot's pairs untouched.
        const std::string path = dir.file("slot" + std::to_string(slot) + ".dbf");
        writePairs(path, pairs, PairWrite::Replace, test::fixedToday);
        state.bindings.bind(slot, path);
        // reinstallRecordFilter follows each bind, so the record filter tests against the new
        // slot's names.
        reinstallRecordFilter(state);
    }
};

// Each item after "Все..." opens its dialog, with Cur_Column set for all but the date list.
TEST_F(FilterDialogsTest, EachItemOpensItsDialogOnItsColumn) {
    struct Case {
        int list;
        int item;
        const char* window;
        int curColumn;
    };
    // Lists 9 and 10 have no case. The date list's case expects Cur_Column 0, which equals the
    // reset value below, so that case cannot tell whether the date dialog sets it.
    const Case cases[] = {
        {0, 1, "date filter", 0},  {1, 1, "time filter", 1},   {2, 1, "duration filter", 2},
        {3, 1, "range filter", 3}, {3, 2, "list filter", 3},   {4, 1, "range filter", 4},
        {4, 2, "list filter", 4},  {5, 1, "mask filter", 5},   {5, 2, "list filter", 5},
        {6, 1, "list filter", 6},  {7, 1, "range filter", 7},  {7, 2, "list filter", 7},
        {8, 1, "list filter", 8},  {11, 1, "list filter", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window + (" on list " + std::to_string(c.list)));
        // The reset before each pick means the check below sees the column this dialog set, not
        // the previous case's.
        state.filter.Cur_Column = 0;
        windows.opened.clear();
        // None of these expectations carries a script, so each dialog closes without a choice.
        // Where a list offers both, item 1 opens the range or mask dialog and item 2 the list
        // dialog.
        if (std::string(c.window) == "date filter") windows.expectDateFilter();
        if (std::string(c.window) == "time filter") windows.expectTimeFilter(false);
        if (std::string(c.window) == "duration filter") windows.expectTimeFilter(true);
        if (std::string(c.window) == "range filter") windows.expectRangeFilter();
        if (std::string(c.window) == "list filter") windows.expectListFilter(false);
        if (std::string(c.window) == "mask filter") windows.expectMaskFilter();
        pick(c.list, c.item);
        // opened is cleared for each case, so exactly one window must open per pick.
        EXPECT_EQ(windows.opened, std::vector<std::string>{c.window});
        EXPECT_EQ(state.filter.Cur_Column, c.curColumn);
        // Unlike Cancel or Escape, a dialog closed with no choice leaves the list on the picked
        // item.
        EXPECT_EQ(state.filterBar.selected(c.list), c.item);
    }
    EXPECT_EQ(view.count, -1) << "a dialog closed without a choice changes nothing";
}

TEST_F(FilterDialogsTest, DateOkHidesTheLeftOutWeekdaysAndTheCallWithoutADate) {
    // Boxes 5 and 6 land in Skip_Day at indexes 6 and 0, so Skip_Day runs from Sunday while the
    // boxes run from Monday.
    dateRange({5, 6});  // Saturday, Sunday
    EXPECT_EQ(state.filter.Col_Filter[kDateColumn], "(Date>='01.03.2003')and(Date<='31.03.2003')");
    EXPECT_EQ(state.filter.Skip_Day, (std::array<std::int32_t, 7>{1, 0, 0, 0, 0, 0, 1}));
    EXPECT_TRUE(state.filterBar.dateRangeMode());
    // Of the six calls only 3 and 4 lie in the range on a kept weekday. OK refreshes the count to
    // those 2.
    EXPECT_EQ(shown(), (Records{3, 4}));
    EXPECT_EQ(view.count, 2);
}

TEST_F(FilterDialogsTest, EnterAppliesWithoutRefreshingTheCount) {
    // With no box ticked, only the range applies and five calls remain. Enter applies the same
    // filter as OK but skips the count refresh, so count stays -1.
    dateRange({}, true);
    EXPECT_EQ(shown(), (Records{1, 2, 3, 4, 5}));
    EXPECT_EQ(view.count, -1);
}

TEST_F(FilterDialogsTest, ARefusedOkShowsItsMessageAndChangesNothing) {
    // The whole state is copied, so the check below covers every field the refused OK might have
    // touched.
    const FilterState before = state.filter;
    prompts.expectMessage("Введены не все элементы даты!", "Сообщение");
    windows.expectDateFilter(
        [&](DateFilterModel& m, const SettleFilterDialog& close) { EXPECT_FALSE(close(m.ok())); });
    pick(kDateColumn, 1);
    EXPECT_EQ(state.filter, before);
    EXPECT_FALSE(state.callTable.table().isFiltered());
}

// Cancel and Escape put the list back to "Все..." and leave the column's filter in force.
TEST_F(FilterDialogsTest, CancelAndEscapeKeepTheFilterInForce) {
    dateRange({5, 6});
    // The snapshot is taken after the first OK, so each pass checks that Cancel or Escape kept
    // exactly that filter.
    const FilterState filtered = state.filter;
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        windows.expectDateFilter([&](DateFilterModel& m, const SettleFilterDialog& close) {
            EXPECT_TRUE(close(escape ? m.keyDown(kKeyEscape) : m.cancel()));
        });
        pick(kDateColumn, 1);
        // The list goes back to item 0 although the range stays in force and calls 3 and 4 stay
        // the only ones shown.
        EXPECT_EQ(state.filterBar.selected(kDateColumn), 0);
        EXPECT_EQ(state.filter, filtered);
        EXPECT_EQ(shown(), (Records{3, 4}));
    }
}

TEST_F(FilterDialogsTest, DurationOkWritesTheZeroRulesBackAndFilters) {
    // true opens the time dialog as its duration variant for Dlit. Fields 0 to 2 are the lower
    // bound and fields 3 to 5 the upper.
    windows.expectTimeFilter(true, [&](TimeFilterModel& m, const SettleFilterDialog& close) {
        const char* fields[] = {"0", "0", "0", "01", "5", "7"};
        for (int f = 0; f < TimeFilterModel::kFields; ++f) m.setField(f, fields[f]);
        EXPECT_TRUE(close(m.ok()));
        // OK writes normalised fields back into the model: the hours "01" become "1" and the
        // minutes "5" become "05", which gives the upper bound 1:05:07.
        EXPECT_EQ(m.field(3), "1");
        EXPECT_EQ(m.field(4), "05");
    });
    pick(kDlitColumn, 1);
    EXPECT_EQ(state.filter.Filter_Text, "(Dlit>='0:00:00')and(Dlit<='1:05:07')");
    EXPECT_EQ(shown(), (Records{3, 4})) << "a blank duration lies before every bound";
}

TEST_F(FilterDialogsTest, RangeOkPausesBeforeTheCountAndEnterNeither) {
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter);
        // waits and count live in the rig across passes, so both are reset before each one.
        waits = 0;
        view.count = -1;
        windows.expectRangeFilter([&](RangeFilterModel& m, const SettleFilterDialog& close) {
            m.setLower("10");
            m.setUpper("20");
            EXPECT_TRUE(close(enter ? m.keyDown(kKeyEnter) : m.ok()));
        });
        pick(kCostColumn, 1);
        EXPECT_EQ(state.filter.Col_Filter[kCostColumn], "(Cost>='10')and(Cost<='20')");
        // A text range: 15, 100 and 2 lie inside it, 9 and the blanks outside.
        EXPECT_EQ(shown(), (Records{1, 2, 3}));
        // OK pauses once and then refreshes the count to the visible 3; Enter does neither.
        EXPECT_EQ(waits, enter ? 0 : 1);
        EXPECT_EQ(view.count, enter ? -1 : 3);
    }
}

TEST_F(FilterDialogsTest, RangeOnABoundColumnTakesTheKeysOfTheTypedNames) {
    // Slot 0 binds In_Num. The names are stored in the single-byte code page, so the typed bounds
    // go through the same conversion before they are looked up.
    bind(0, {{"101", utf8ToCp1251("Бухгалтерия")}, {"103", utf8ToCp1251("Склад")}});
    windows.expectRangeFilter([&](RangeFilterModel& m, const SettleFilterDialog& close) {
        m.setLower(utf8ToCp1251("Бухгалтерия"));
        m.setUpper(utf8ToCp1251("Склад"));
        EXPECT_TRUE(close(m.ok()));
    });
    pick(kInNumColumn, 1);
    // The typed names are replaced by their keys 101 and 103, so the range compares numbers, and
    // every call passes it here.
    EXPECT_EQ(state.filter.Filter_Text, "(In_Num>='101')and(In_Num<='103')");
    EXPECT_EQ(shown(), kAll);
}

TEST_F(FilterDialogsTest, ListOfNamesNoneOfThemInTheBoundTableIsRefused) {
    // Slot 1 holds only the key 1, so the names typed below match nothing in it.
    bind(1, {{"1", utf8ToCp1251("Город")}});
    // This In_Num list stays in force throughout and leaves calls 1, 4 and 6 visible.
    list(kInNumColumn, 2, "101");
    FilterState before = state.filter;
    before.Cur_Column = kExtLineColumn;  // set as the dialog opens
    prompts.expectMessage("Ни одно из названий не найдено в привязанной таблице!", "Сообщение");
    windows.expectListFilter(false, [&](ListFilterModel& m, const SettleFilterDialog& close) {
        m.setMemoText("nobody\nnowhere");
        // Ext_Line is bound, so the memo lines are looked up as names. With none found, OK is
        // refused and close returns false.
        EXPECT_FALSE(close(m.ok()));
    });
    pick(kExtLineColumn, 2);
    EXPECT_EQ(state.filter, before);
    EXPECT_EQ(shown(), (Records{1, 4, 6}));
}

TEST_F(FilterDialogsTest, ListCancelShowsEveryCallUntilTheNextChange) {
    list(kInNumColumn, 2, "101");
    ASSERT_EQ(view.count, 3);
    windows.expectListFilter(false, [&](ListFilterModel& m, const SettleFilterDialog& close) {
        EXPECT_TRUE(close(m.cancel()));
    });
    // The list dialog's Cancel shows every call but keeps the column's expression stored, unlike
    // the date dialog's Cancel.
    pick(kInNumColumn, 2);
    EXPECT_EQ(state.filterBar.selected(kInNumColumn), 0);
    EXPECT_EQ(shown(), kAll);
    EXPECT_EQ(view.count, 3) << "the count label stays";
    // The memo line gets its own parentheses and the list as a whole another pair, which gives
    // ((In_Num='101')).
    EXPECT_EQ(state.filter.Col_Filter[kInNumColumn], "((In_Num='101'))");

    // The next change of any filter brings the list back into force.
    list(kCostColumn, 2, "15\n9");
    // Cost 15 or 9, together with In_Num 101, leaves calls 1 and 4.
    EXPECT_EQ(shown(), (Records{1, 4}));
}

TEST_F(FilterDialogsTest, ListEscapeLeavesFilteringOn) {
    list(kInNumColumn, 2, "102");
    windows.expectListFilter(false, [&](ListFilterModel& m, const SettleFilterDialog& close) {
        EXPECT_FALSE(close(m.keyDown(kKeyEnter))) << "Enter is the memo's new line";
        // Escape, unlike Cancel above, keeps filtering on, so calls 2 and 5 stay the only ones
        // shown.
        EXPECT_TRUE(close(m.keyDown(kKeyEscape)));
    });
    pick(kInNumColumn, 2);
    EXPECT_EQ(state.filterBar.selected(kInNumColumn), 0);
    EXPECT_EQ(shown(), (Records{2, 5}));
}

TEST_F(FilterDialogsTest, MaskTestsTheNameOfABoundNumber) {
    struct Case {
        const char* what;
        bool bound;
        const char* mask;
        Records shown;
    };
    // In the masks, x matches one character and % any tail, the empty tail included. "Oxxxxx"
    // therefore fits only the six-letter name.
    const Case cases[] = {
        {"raw numbers", false, "8495x%", {1, 4, 6}},
        {"the name stands for a bound number", true, "8495x%", {4, 6}},
        {"names fit the mask", true, "Oxxxxx", {1}},
        {"every number, the blank included", false, "%", kAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bound) {
            // Binding slot 2 makes the mask test the name Office instead of the number
            // 84951234567. Call 1 then drops out of "8495x%" and is the only call "Oxxxxx" keeps.
            bind(2, {{"84951234567", "Office"}});
        } else {
            // The cases share one state, so unbinding undoes the previous case's binding.
            state.bindings.unbind(2);
            reinstallRecordFilter(state);
        }
        windows.expectMaskFilter([&](MaskFilterModel& m, const SettleFilterDialog& close) {
            m.setText(c.mask);
            EXPECT_TRUE(close(m.ok()));
        });
        pick(kPhoneNumColumn, 1);
        EXPECT_EQ(state.filter.Mask_Text, c.mask);
        EXPECT_EQ(shown(), c.shown);
        // OK refreshes the count to the number of visible calls.
        EXPECT_EQ(view.count, static_cast<long long>(c.shown.size()));
    }
}

// Binding while a mask is in force: the names of the new table count from then on.
TEST_F(FilterDialogsTest, BindingReinstallsTheRecordFilter) {
    windows.expectMaskFilter([&](MaskFilterModel& m, const SettleFilterDialog& close) {
        m.setText("8495x%");
        // Enter closes the mask dialog, whereas in the list dialog it only adds a memo line.
        EXPECT_TRUE(close(m.keyDown(kKeyEnter)));
    });
    pick(kPhoneNumColumn, 1);
    EXPECT_EQ(shown(), (Records{1, 4, 6}));
    // Call 4's number now stands for the name "Moscow office", which does not fit the mask, so
    // call 4 drops out; unbinding brings it back.
    bind(2, {{"84957654321", "Moscow office"}});
    EXPECT_EQ(shown(), (Records{1, 6}));
    state.bindings.unbind(2);
    reinstallRecordFilter(state);
    EXPECT_EQ(shown(), (Records{1, 4, 6}));
}

TEST_F(FilterDialogsTest, AllOnAListDropsItsColumnAtOnce) {
    dateRange({5, 6});
    list(kInNumColumn, 2, "101\n103");
    ASSERT_EQ(shown(), (Records{3, 4}));
    // Taken before the pick, so the check below proves the grid was drawn again.
    const int shownBefore = view.shown;

    // Item 0 clears its column's expression and refilters at once, with no dialog.
    pick(kInNumColumn, 0);
    EXPECT_EQ(state.filter.Filter_Text, "(Date>='01.03.2003')and(Date<='31.03.2003')");
    EXPECT_EQ(state.filter.Col_Filter[kInNumColumn], "");
    // Calls 3 and 4 fit the date range anyway, so the visible rows stay the same.
    EXPECT_EQ(shown(), (Records{3, 4}));
    EXPECT_GT(view.shown, shownBefore) << "the grid shows the table anew";

    // "Все..." on the date list stops the range and the weekdays at once; the flags stay.
    pick(kDateColumn, 0);
    EXPECT_EQ(state.filter.Filter_Text, "");
    EXPECT_EQ(state.filter.Skip_Day[0], 1);
    EXPECT_TRUE(state.callTable.table().isFiltered());
    EXPECT_EQ(shown(), kAll);
    // Picking "Все..." also refreshes the count to the six visible calls.
    EXPECT_EQ(view.count, 6);
}

TEST_F(FilterDialogsTest, AllOnThePhoneListDropsTheMaskText) {
    windows.expectMaskFilter([&](MaskFilterModel& m, const SettleFilterDialog& close) {
        m.setText("8495x%");
        EXPECT_TRUE(close(m.ok()));
    });
    pick(kPhoneNumColumn, 1);
    pick(kPhoneNumColumn, 0);
    EXPECT_EQ(state.filter.Mask_Text, "");
    // Clearing the text also ends the bar's mask mode.
    EXPECT_FALSE(state.filterBar.maskInForce());
    EXPECT_EQ(shown(), kAll);
}

// An expression the engine refuses (only a damaged state could hold one) changes nothing.
TEST_F(FilterDialogsTest, ARefusedExpressionLeavesStateAndTableAsTheyWere) {
    list(kInNumColumn, 2, "101");
    // This expression lacks its closing parenthesis, so rebuilding the combined text on the next
    // pick makes the engine throw.
    state.filter.Col_Filter[kDirColumn] = "(Dir='7'";
    const FilterState before = state.filter;
    // Item 0 on the Cost list rebuilds the combined filter, which includes the damaged Dir
    // expression. The throw leaves no change behind in either the state or the table.
    EXPECT_THROW(pick(kCostColumn, 0), EngineError);
    EXPECT_EQ(state.filter, before);
    // The table keeps the earlier list filter.
    EXPECT_EQ(state.callTable.table().filter(), "((In_Num='101'))");
    EXPECT_EQ(shown(), (Records{1, 4, 6}));
}

TEST_F(FilterDialogsTest, PrefixOkWritesThePrefixFileAndLeavesTheFilter) {
    state.reference.setPrefixes({{"8"}, {"810"}});
    list(kInNumColumn, 2, "101");
    const FilterState before = state.filter;
    windows.expectListFilter(true, [&](ListFilterModel& m, const SettleFilterDialog& close) {
        // The prefix variant starts its memo from the current prefixes, one per line, not from any
        // filter.
        EXPECT_EQ(m.memoText(), "8\n810");
        m.setMemoText("8\n810\n+7");
        EXPECT_TRUE(close(m.ok()));
    });
    editPrefixes(state, view, prompts, windows);
    // Each prefix is written with a semicolon after it and no line breaks.
    EXPECT_EQ(readWholeFile(state.reference.paths().prefixes), "8;810;+7;");
    EXPECT_EQ(state.reference.prefixes(), (std::vector<CCodes>{{"8"}, {"810"}, {"+7"}}));
    // Editing prefixes changes no filter state and no visible rows.
    EXPECT_EQ(state.filter, before);
    EXPECT_EQ(shown(), (Records{1, 4, 6}));
}

TEST_F(FilterDialogsTest, PrefixFileThatCannotBeWrittenKeepsTheDialogAndTheList) {
    state.reference.setPrefixes({{"8"}});
    ReferencePaths paths = state.reference.paths();
    // A path inside a folder that does not exist makes the prefix file impossible to write.
    paths.prefixes = dir.file("no such folder/Country_Codes.txt");
    state.reference.setPaths(paths);
    prompts.expectMessage("Невозможно создать файл!", "Сообщение");
    windows.expectListFilter(true, [&](ListFilterModel& m, const SettleFilterDialog& close) {
        m.setMemoText("810");
        // The failed write shows its message and keeps the dialog open; only Cancel then closes
        // it.
        EXPECT_FALSE(close(m.ok()));
        EXPECT_TRUE(close(m.cancel()));
    });
    editPrefixes(state, view, prompts, windows);
    // The in-memory prefixes change only after a successful write.
    EXPECT_EQ(state.reference.prefixes(), (std::vector<CCodes>{{"8"}}));
}

}  // namespace
}  // namespace velmora
