/*
 * Builds the grid layout in two passes. The first copies each column's fixed layout from
 * kCallColumns. The second lets each slot's binding override its source column's visibility and
 * its substituted column's whole state.
 */
#include "substitution/grid_columns.h"

#include <algorithm>

namespace velmora {

std::array<GridColumnState, kCallColumns.size()> gridColumns(const BindingSlots& bindings) {
    std::array<GridColumnState, kCallColumns.size()> columns{};
    for (std::size_t i = 0; i < kCallColumns.size(); ++i) {
        const GridLayout& g = kCallColumns[i].grid;
        columns[i] = {g.shown, g.width, g.minWidth, g.maxWidth};
    }
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const BindingSlotInfo& info = kBindingSlotInfo[static_cast<std::size_t>(slot)];
        const SlotColumns shown = bindings.columns(slot);
        for (std::size_t i = 0; i < kCallColumns.size(); ++i) {
            if (kCallColumns[i].name == info.sourceColumn) {
                // Only the visibility changes, so a source column hidden by a binding keeps its
                // width for when it shows again.
                columns[i].visible = shown.sourceVisible;
            } else if (kCallColumns[i].name == info.substitutedColumn) {
                // maxWidth 0 means a shown substituted column has no upper limit.
                columns[i] = {shown.substitutedVisible, shown.substitutedWidth,
                              shown.substitutedWidth, 0};
            }
        }
    }
    return columns;
}

int limitedWidth(const GridColumnState& column, int width) {
    // The minimum applies first and the maximum last, so the maximum wins when they conflict: with
    // min 80 and max 60, a drag to 100 gives 60.
    if (column.minWidth > 0) width = std::max(width, column.minWidth);
    if (column.maxWidth > 0) width = std::min(width, column.maxWidth);
    return width;
}

}  // namespace velmora
