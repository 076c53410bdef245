/*
 * Checks FilterBarModel, a row of twelve drop-down lists over the grid, one for each filterable
 * column. pick(list, item) returns a dialog request for an item past the first. For the first,
 * "all" item it returns a FilterChange that clears that column's entry and filters again.
 * applyFilterChange writes such a change into a FilterState, and apply passes it to the bar's list
 * modes and selections. show and hide toggle the bar, while alignLists and storedColumnWidths
 * place the lists over the grid's stored columns using the grid's column widths.
 */
#include "filter/filter_bar_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filter/mask.h"

namespace velmora {
namespace {

TEST(FilterBarModelTest, ItemsOfEachList) {
    // Every list's first item is "all". The remaining one or two items each open a dialog, so
    // lists hold two or three items.
    const std::vector<std::vector<std::string>> expected = {
        {"Все...", "По диапазону..."},
        {"Все...", "По диапазону..."},
        {"Все...", "По интервалу..."},
        {"Все...", "По диапазону...", "Список номеров..."},
        {"Все...", "По диапазону...", "Список номеров..."},
        {"Все...", "Маска...", "Список..."},
        {"Все...", "Список номеров..."},
        {"Все...", "По диапазону...", "Список..."},
        {"Все...", "Список..."},
        {"Все...", "Список..."},
        {"Все...", "Список..."},
        {"Все...", "Список..."},
    };
    for (int list = 0; list < kFilterLists; ++list) {
        SCOPED_TRACE(list);
        // Expected items are indexed by list number. One past the last list gives an empty vector.
        EXPECT_EQ(FilterBarModel::items(list), expected[static_cast<std::size_t>(list)]);
    }
    EXPECT_TRUE(FilterBarModel::items(12).empty());
}

TEST(FilterBarModelTest, EachItemOpensItsDialog) {
    // The List dialog caption starts with a Latin C followed by Cyrillic letters. Splitting the
    // literal keeps that first letter apart, so a Cyrillic look-alike in its place would fail the
    // comparison.
    const std::string list =
        "C"
        "писок";  // Latin C
    struct Case {
        int list;
        int item;
        FilterDialogKind kind;
        std::string caption;
        std::optional<int> curColumn;
    };
    // Only the Date dialog carries no current column; every other request carries its list number.
    // Item numbers follow the list contents checked above, so item 1 of list 5 is the mask item.
    const Case cases[] = {
        {0, 1, FilterDialogKind::Date, "Параметры фильтрации даты", std::nullopt},
        {1, 1, FilterDialogKind::Time, "Параметры фильтрации времени", 1},
        {2, 1, FilterDialogKind::Duration, "Параметры фильтрации длительности разговора", 2},
        {3, 1, FilterDialogKind::Range, "Выбирите диапазон для фильтрации", 3},
        {3, 2, FilterDialogKind::List, list, 3},
        {4, 1, FilterDialogKind::Range, "Выбирите диапазон для фильтрации", 4},
        {4, 2, FilterDialogKind::List, list, 4},
        {5, 1, FilterDialogKind::Mask, "Введите маску для фильтрации", 5},
        {5, 2, FilterDialogKind::List, list, 5},
        {6, 1, FilterDialogKind::List, list, 6},
        {7, 1, FilterDialogKind::Range, "Выбирите диапазон для фильтрации", 7},
        {7, 2, FilterDialogKind::List, list, 7},
        {8, 1, FilterDialogKind::List, list, 8},
        {9, 1, FilterDialogKind::List, list, 9},
        {10, 1, FilterDialogKind::List, list, 10},
        {11, 1, FilterDialogKind::List, list, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.list) + "/" + std::to_string(c.item));
        FilterBarModel bar;
        // Picking a dialog item changes no filter yet, but the list's selection moves to that item
        // at once.
        const ListPick pick = bar.pick(c.list, c.item);
        EXPECT_FALSE(pick.change);
        ASSERT_TRUE(pick.dialog);
        EXPECT_EQ(*pick.dialog, (DialogRequest{c.kind, c.caption, c.curColumn}));
        EXPECT_EQ(bar.selected(c.list), c.item);
    }
}

TEST(FilterBarModelTest, AllRemovesTheColumnFilterAtOnce) {
    for (int list = 0; list < kFilterLists; ++list) {
        SCOPED_TRACE(list);
        FilterBarModel bar;
        // The list is first moved off "all", so that picking item 0 is a real change.
        bar.pick(list, 1);
        const ListPick pick = bar.pick(list, 0);
        EXPECT_FALSE(pick.dialog);
        ASSERT_TRUE(pick.change);
        FilterChange expected;
        expected.entry = ColumnEntry{list, ""};
        // Only the Phone_Num list, the list with a mask item, also asks for the mask to be
        // cleared.
        expected.clearMask = list == kPhoneNumColumn;
        expected.filtering = TableFiltering::Apply;
        expected.reopen = true;
        expected.refreshCount = true;
        EXPECT_EQ(*pick.change, expected);
        EXPECT_EQ(bar.selected(list), 0);
    }
}

TEST(FilterBarModelTest, AllRebuildsFromTheOtherColumns) {
    FilterState state;
    state.Col_Filter[kDateColumn] = "D";
    state.Col_Filter[kInNumColumn] = "I";
    state.Col_Filter[kPhoneNumColumn] = "P";
    // Mask_Text is set by hand and CompileMask fills the compiled fields from the same text. This
    // lets the test see which mask fields the "all" change clears.
    state.Mask_Text = "8x%";
    CompileMask(state, "8x%");
    state.Skip_Day = {1, 0, 0, 0, 0, 0, 1};
    FilterBarModel bar;
    bar.pick(kPhoneNumColumn, 1);
    applyFilterChange(state, *bar.pick(kPhoneNumColumn, 0).change);
    // Clearing Phone_Num joins the remaining Date and In_Num entries again, in column order.
    EXPECT_EQ(state.Filter_Text, "DandI");
    EXPECT_EQ(state.Col_Filter[kPhoneNumColumn], "");
    EXPECT_EQ(state.Mask_Text, "");
    EXPECT_EQ(state.Mask_Len, -1);  // the compiled mask and the weekday flags stay
    EXPECT_EQ(state.Skip_Day[0], 1);
    EXPECT_FALSE(bar.maskInForce());

    applyFilterChange(state, *bar.pick(kDateColumn, 0).change);
    EXPECT_EQ(state.Filter_Text, "I");
    // After "all" on Date, the Date list is not in range mode.
    EXPECT_FALSE(bar.dateRangeMode());
}

TEST(FilterBarModelTest, PickOutsideTheListsChangesNothing) {
    FilterBarModel bar;
    // Item 2 of list 0 lies past its two items, lists 12 and -1 lie outside the twelve lists, and
    // item -1 is below zero. Each gives an empty pick, and list 0 keeps selection 0.
    EXPECT_EQ(bar.pick(0, 2), ListPick{});
    EXPECT_EQ(bar.pick(12, 0), ListPick{});
    EXPECT_EQ(bar.pick(-1, 0), ListPick{});
    EXPECT_EQ(bar.pick(3, -1), ListPick{});
    EXPECT_EQ(bar.selected(0), 0);
}

TEST(FilterBarModelTest, ShowingClearsTheFiltersAndHidingSwitchesFilteringOff) {
    FilterBarModel bar;
    EXPECT_FALSE(bar.isShown());
    FilterChange shown = bar.show();
    EXPECT_TRUE(bar.isShown());
    // Showing the bar the first time leaves table filtering unchanged and does not refresh the
    // count.
    EXPECT_EQ(shown.filtering, TableFiltering::Unchanged);
    EXPECT_FALSE(shown.refreshCount);

    bar.pick(kDateColumn, 1);
    bar.pick(kPhoneNumColumn, 1);
    // Three lists are moved off "all" so that the later show can be seen resetting them.
    bar.pick(kCostColumn, 2);
    FilterState state;
    state.Col_Filter[kDateColumn] = "D";
    state.Filter_Text = "D";
    state.Skip_Day[3] = 1;
    state.Mask_Text = "8x%";
    CompileMask(state, "8x%");
    const FilterState before = state;

    // Hiding switches table filtering off but carries no state change, so the FilterState still
    // equals its copy afterward.
    const FilterChange hidden = bar.hide();
    EXPECT_FALSE(bar.isShown());
    EXPECT_EQ(hidden.filtering, TableFiltering::SwitchOff);
    EXPECT_FALSE(hidden.refreshCount);
    applyFilterChange(state, hidden);
    EXPECT_EQ(state, before);
    EXPECT_TRUE(bar.dateRangeMode());  // the lists keep their items while hidden
    EXPECT_EQ(bar.selected(kCostColumn), 2);

    shown = bar.show();
    // Showing the bar again resets every selection and clears all column entries, Filter_Text and
    // Mask_Text. Skip_Day and the compiled mask fields keep their values.
    applyFilterChange(state, shown);
    for (int list = 0; list < kFilterLists; ++list) EXPECT_EQ(bar.selected(list), 0);
    for (const std::string& entry : state.Col_Filter) EXPECT_EQ(entry, "");
    EXPECT_EQ(state.Filter_Text, "");
    EXPECT_EQ(state.Mask_Text, "");
    EXPECT_EQ(state.Skip_Day, before.Skip_Day);
    EXPECT_EQ(state.Mask_Parts, before.Mask_Parts);
    EXPECT_EQ(state.Mask_Len, before.Mask_Len);
}

TEST(FilterBarModelTest, ApplySetsTheListsAChangeNames) {
    FilterBarModel bar;
    bar.pick(kCostColumn, 2);
    FilterChange change;
    // One change can reset a list to "all", put the Date list into range mode and mark the mask as
    // in force, and apply follows all three.
    change.listToAll = kCostColumn;
    change.dateListToRange = true;
    change.phoneListToMask = true;
    bar.apply(change);
    EXPECT_EQ(bar.selected(kCostColumn), 0);
    EXPECT_TRUE(bar.dateRangeMode());
    EXPECT_TRUE(bar.maskInForce());
}

TEST(FilterBarModelTest, DesignGeometry) {
    // The design positions are fixed per list: list 0 at left 15, width 60; list 5 at 363, width
    // 106; list 11 at 824, width 75.
    EXPECT_EQ(FilterBarModel::designGeometry(0), (ListGeometry{15, 60}));
    EXPECT_EQ(FilterBarModel::designGeometry(5), (ListGeometry{363, 106}));
    EXPECT_EQ(FilterBarModel::designGeometry(11), (ListGeometry{824, 75}));
}

// Widths are in grid column order. The three zeros are the substituted columns, which are not
// shown in this layout.
std::array<int, kGridColumns> gridWidths() {
    // Date, Time, Dlit, In_Num, Calc, Ext_Line, Ext_Line_Zam, Phone_Num, Phone_Num_Zam,
    // Bill_Code, Cost, Dir, Place, Prop_1, Prop_2
    return {60, 50, 50, 99, 0, 84, 0, 106, 0, 51, 59, 70, 90, 68, 75};
}

TEST(FilterBarModelTest, ListsFollowTheStoredColumns) {
    const auto lists = alignLists(gridWidths());
    // With the default offsets each list is one pixel wider than its column, and the lists abut:
    // list 0 sits at 14 with width 61, so list 1 starts at 75. The zero-width substituted columns
    // are skipped, so list 4 (Ext_Line) follows list 3 at 177+100=277.
    const std::array<ListGeometry, kFilterLists> expected = {{{14, 61},
                                                              {75, 51},
                                                              {126, 51},
                                                              {177, 100},
                                                              {277, 85},
                                                              {362, 107},
                                                              {469, 52},
                                                              {521, 60},
                                                              {581, 71},
                                                              {652, 91},
                                                              {743, 69},
                                                              {812, 76}}};
    EXPECT_EQ(lists, expected);
}

TEST(FilterBarModelTest, ResizingAColumnMovesTheListsAfterIt) {
    const auto before = alignLists(gridWidths());
    auto widths = gridWidths();
    // Widening the first column by 10 widens only list 0 and moves every later list 10 to the
    // right.
    widths[0] += 10;
    const auto wider = alignLists(widths);
    EXPECT_EQ(wider[0].left, before[0].left);
    EXPECT_EQ(wider[0].width, before[0].width + 10);
    for (int k = 1; k < kFilterLists; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(wider[k].left, before[k].left + 10);
        EXPECT_EQ(wider[k].width, before[k].width);
    }
    // The substituted columns never count, shown or not.
    widths = gridWidths();
    // Non-zero widths on the three substituted columns leave every list where it was.
    widths[4] = 99;
    widths[6] = 84;
    widths[8] = 105;
    EXPECT_EQ(alignLists(widths), before);
}

// A grid without the design grid's indicator column and separating lines: each list stands
// exactly over its column, from wherever the first column starts.
TEST(FilterBarModelTest, OtherGridOffsets) {
    // With offsets {3, 0, 0}, list 0 starts at 3 and each list takes exactly its column's width.
    // List 5 starts after the five shown columns before Phone_Num.
    const auto lists = alignLists(gridWidths(), {3, 0, 0});
    EXPECT_EQ(lists[0], (ListGeometry{3, 60}));
    EXPECT_EQ(lists[1], (ListGeometry{63, 50}));
    EXPECT_EQ(lists[5], (ListGeometry{3 + 60 + 50 + 50 + 99 + 84, 106}));
    EXPECT_EQ(lists[11],
              (ListGeometry{3 + 60 + 50 + 50 + 99 + 84 + 106 + 51 + 59 + 70 + 90 + 68, 75}));
}

// A grid that reports no width for hidden columns: while a substituted column shows in place
// of its stored one, the list over the stored column takes the substituted column's width.
TEST(FilterBarModelTest, StoredColumnWidthsFromShownColumns) {
    struct Case {
        const char* what;
        std::array<int, kGridColumns> shown;
        std::array<int, kGridColumns> stored;
    };
    // In the bound case In_Num and Phone_Num report 0, while Calc and Phone_Num_Zam report 99 and
    // 106. The stored columns take those widths and the substitutes keep their own. When a stored
    // column and its substitute both report 0, both stay 0.
    const Case cases[] = {
        {"nothing bound", gridWidths(), gridWidths()},
        {"In_Num and Phone_Num bound",
         {60, 50, 50, 0, 99, 84, 0, 0, 106, 51, 59, 70, 90, 68, 75},
         {60, 50, 50, 99, 99, 84, 0, 106, 106, 51, 59, 70, 90, 68, 75}},
        {"a column hidden with nothing in its place",
         {60, 50, 50, 0, 0, 84, 0, 106, 0, 51, 59, 70, 90, 68, 75},
         {60, 50, 50, 0, 0, 84, 0, 106, 0, 51, 59, 70, 90, 68, 75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(storedColumnWidths(c.shown), c.stored);
    }
}

}  // namespace
}  // namespace velmora
