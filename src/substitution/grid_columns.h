#pragma once

#include <array>

#include "import/call_columns.h"
#include "substitution/binding_slots.h"

namespace velmora {

/// How the grid lays out one of its columns, in pixels.
struct GridColumnState {
    bool visible = true;
    /// The width it takes when shown; a source column hidden by its binding keeps its own.
    int width = 0;
    /// 0: no limit.
    int minWidth = 0;
    /// 0: no limit.
    int maxWidth = 0;
    friend bool operator==(const GridColumnState&, const GridColumnState&) = default;
};

/// The grid's columns in kCallColumns order as the bindings lay them out: each bound slot
/// shows its substituted column, with the slot's width as width and minimum width, in place
/// of its source column; an unbound slot's substituted column is hidden with width 0.
std::array<GridColumnState, kCallColumns.size()> gridColumns(const BindingSlots& bindings);

/// A width the person dragged a column to, kept within the column's limits.
int limitedWidth(const GridColumnState& column, int width);

}  // namespace velmora
