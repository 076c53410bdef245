/*
 * Tests showFilterBar and hideFilterBar on a fixture whose call table holds two calls, filtered
 * down to the one with In_Num 101, with a column filter, the combined text, a mask and a skipped
 * weekday already set. Showing empties the column filters, the combined text and the mask, but
 * keeps the weekday flags and leaves the table's current filter in place. Hiding turns table
 * filtering off but keeps the filter state. A later show therefore starts from empty texts with
 * every call visible until the next change.
 */
#include "commands/filter_bar.h"

#include <gtest/gtest.h>

#include "dbase/table.h"
#include "support/recording_view.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// An open call table of two calls, filtered down to one, with column filters set.
class FilterBarTest : public ::testing::Test {
protected:
    FilterBarTest() {
        state.callTable.create(dir.file("calls.dbf"));
        // The two rows differ only in In_Num, so the filter on In_Num='101' leaves exactly one of
        // them, which the rowCount checks of 1 and 2 rely on.
        for (const char* number : {"101", "102"}) {
            CallRow row;
            row.texts[static_cast<std::size_t>(CallColumn::In_Num)] = number;
            state.callTable.append(row);
        }
        state.callTable.backToReading();
        state.filter.Col_Filter[3] = "(In_Num='101')";
        // Col_Filter and Filter_Text hold the same text, as the combined expression would be with
        // only this one column filtered.
        state.filter.Filter_Text = "(In_Num='101')";
        state.filter.Mask_Text = "8495%";
        state.filter.Skip_Day[0] = true;
        // The table's filter is set straight from Filter_Text rather than through the bar, so each
        // test starts with filtering in force but the bar not shown.
        state.callTable.table().setFilter(state.filter.Filter_Text);
        state.callTable.table().setFiltered(true);
    }

    test::TempDir dir;
    AppState state;
    test::RecordingView view;
};

TEST_F(FilterBarTest, ShowingStartsFromEmptyColumnFilters) {
    showFilterBar(state, view);
    EXPECT_TRUE(view.filterBarShown);
    for (const std::string& f : state.filter.Col_Filter) EXPECT_EQ(f, "");
    EXPECT_EQ(state.filter.Filter_Text, "");
    EXPECT_EQ(state.filter.Mask_Text, "");
    // the weekdays stay; the table goes on as it was until a change
    EXPECT_TRUE(state.filter.Skip_Day[0]);
    EXPECT_TRUE(state.callTable.table().isFiltered());
    EXPECT_EQ(state.callTable.rowCount(), 1);
    // Showing does not redraw the grid; hiding, by contrast, shows it once.
    EXPECT_EQ(view.shown, 0);
}

TEST_F(FilterBarTest, HidingShowsEveryCallAndKeepsTheFilterState) {
    view.filterBarShown = true;
    hideFilterBar(state, view);
    EXPECT_FALSE(view.filterBarShown);
    EXPECT_FALSE(state.callTable.table().isFiltered());
    EXPECT_EQ(state.callTable.rowCount(), 2);
    // Hiding redraws the grid once with every call, while count keeps the recording view's
    // untouched -1.
    EXPECT_EQ(view.shown, 1);
    EXPECT_EQ(state.filter.Col_Filter[3], "(In_Num='101')");
    EXPECT_EQ(state.filter.Filter_Text, "(In_Num='101')");
    EXPECT_EQ(state.filter.Mask_Text, "8495%");
    EXPECT_EQ(view.count, -1) << "the call count is not refreshed";
}

// Hidden and shown again: every call shows until the next change, from empty filters.
TEST_F(FilterBarTest, ShowingAgainKeepsEveryCallUntilTheNextChange) {
    showFilterBar(state, view);
    // The date list's pick survives hiding; only the next show puts that list back to item 0.
    state.filterBar.pick(kDateColumn, 1);
    hideFilterBar(state, view);
    EXPECT_FALSE(state.filterBar.isShown());
    EXPECT_EQ(state.filterBar.selected(kDateColumn), 1) << "the lists keep their items";
    showFilterBar(state, view);
    EXPECT_TRUE(view.filterBarShown);
    EXPECT_EQ(state.filterBar.selected(kDateColumn), 0);
    EXPECT_EQ(state.filter.Filter_Text, "");
    // Hiding turned table filtering off, and the second show empties the texts without
    // reinstalling any filter, so both calls stay visible.
    EXPECT_FALSE(state.callTable.table().isFiltered());
    EXPECT_EQ(state.callTable.rowCount(), 2);
}

}  // namespace
}  // namespace velmora
