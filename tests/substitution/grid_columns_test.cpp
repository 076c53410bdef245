/*
 * Checks how gridColumns turns the binding state into a shown flag, a width and width limits for
 * every call grid column, and how limitedWidth clamps a width to a column's limits. A bound slot
 * hides its source column and shows its substituted one, and in these cases the other columns keep
 * the layout from kCallColumns.
 */
#include "substitution/grid_columns.h"

#include <gtest/gtest.h>

#include "substitution/substitution_table.h"
#include "support/fixed_today.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// Index of a column by name, or kCallColumns.size() when no column has that name.
std::size_t at(std::string_view name) {
    for (std::size_t i = 0; i < kCallColumns.size(); ++i)
        if (kCallColumns[i].name == name) return i;
    return kCallColumns.size();
}

TEST(GridColumns, EachBoundSlotShowsItsSubstitutedColumnInPlaceOfItsSource) {
    test::TempDir dir;
    const std::string table = dir.file("names.dbf");
    writePairs(table, {{"101", "a"}}, PairWrite::Replace, test::fixedToday);
    BindingSlots bindings;

    // With nothing bound, each column takes its layout from kCallColumns exactly.
    const auto unbound = gridColumns(bindings);
    for (std::size_t i = 0; i < kCallColumns.size(); ++i) {
        const GridLayout& g = kCallColumns[i].grid;
        EXPECT_EQ(unbound[i], (GridColumnState{g.shown, g.width, g.minWidth, g.maxWidth}))
            << kCallColumns[i].name;
    }

    struct Case {
        int slot;
        const char* source;
        const char* substituted;
        GridColumnState sourceState;  // hidden, keeping its width and limits
        int width;
    };
    // A bound substituted column gets width and minimum width equal to the slot's width and a
    // maximum of 0.
    const std::vector<Case> cases = {
        {0, "In_Num", "Calc", {false, 99, 99, 110}, 99},
        {1, "Ext_Line", "Ext_Line_Zam", {false, 84, 84, 100}, 84},
        {2, "Phone_Num", "Phone_Num_Zam", {false, 105, 105, 115}, 105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        bindings.bind(c.slot, table);
        const auto bound = gridColumns(bindings);
        EXPECT_EQ(bound[at(c.source)], c.sourceState);
        EXPECT_EQ(bound[at(c.substituted)], (GridColumnState{true, c.width, c.width, 0}));
        // The other columns are as they were.
        int changed = 0;
        // Earlier slots stay bound from the previous cases, so binding slot N changes two columns
        // for each of slots 0..N; slot 2 gives 6.
        for (std::size_t i = 0; i < kCallColumns.size(); ++i) changed += bound[i] != unbound[i];
        EXPECT_EQ(changed, 2 * (c.slot + 1));

        // Unbinding leaves the substituted column hidden with all widths zero.
        bindings.unbind(c.slot);
        EXPECT_EQ(gridColumns(bindings)[at(c.substituted)], (GridColumnState{false, 0, 0, 0}));
        bindings.bind(c.slot, table);  // keep it bound for the next case's count
    }
}

TEST(GridColumns, WidthsAreKeptWithinTheirLimits) {
    struct Case {
        GridColumnState column;
        int width;
        int limited;
    };
    // A width is raised to the minimum and cut to the maximum; a maximum of 0 sets no upper limit,
    // so 300 stays 300, and an all-zero column passes 50 through.
    const std::vector<Case> cases = {
        {{true, 60, 60, 80}, 200, 80}, {{true, 60, 60, 80}, 10, 60}, {{true, 60, 60, 80}, 70, 70},
        {{true, 99, 99, 0}, 300, 300}, {{true, 99, 99, 0}, 20, 99},  {{false, 0, 0, 0}, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(limitedWidth(c.column, c.width), c.limited);
    }
}

}  // namespace
}  // namespace velmora
