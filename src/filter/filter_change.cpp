/*
 * Applies the filter-state part of a FilterChange, one step per field in declaration order.
 * ApplyFilterText then pushes the resulting text into a table.
 */
#include "filter/filter_change.h"

#include "dbase/table.h"
#include "filter/mask.h"

namespace velmora {

void applyFilterChange(FilterState& state, const FilterChange& change) {
    if (change.clearAll) {
        for (std::string& entry : state.Col_Filter) entry.clear();
        state.Filter_Text.clear();
        state.Mask_Text.clear();
    }
    // When a change holds both allEntries and entry, the second join runs last and puts the
    // entry's column last.
    if (change.allEntries) {
        state.Col_Filter = *change.allEntries;
        JoinColumnFilters(state, std::nullopt);
    }
    if (change.entry && change.entry->column >= 0 && change.entry->column < kFilterColumns) {
        state.Col_Filter[static_cast<std::size_t>(change.entry->column)] = change.entry->expression;
        JoinColumnFilters(state, change.entry->column);
    }
    if (change.clearMask) state.Mask_Text.clear();
    if (change.skipDays) state.Skip_Day = *change.skipDays;
    if (change.mask) {
        CompileMask(state, *change.mask);
        // Mask_Text is stored only after CompileMask returns, so if compiling throws, the old text
        // stays.
        state.Mask_Text = *change.mask;
    }
}

void ApplyFilterText(Table& table, std::string_view filterText, bool reopen) {
    // The expression is set first: on an open table a bad one throws there, before
    // anything else has changed, instead of failing the reopening.
    table.setFilter(filterText);
    table.setFiltered(false);
    // Reopening with filtering already on makes the table open on its first visible row. A closed
    // table only has filtering switched on.
    if (reopen && table.isOpen()) {
        const std::string path = table.path();
        const OpenMode mode = table.isReadOnly() ? OpenMode::ReadOnly : OpenMode::Writable;
        table.close();
        table.setFiltered(true);
        table.open(path, mode);
        return;
    }
    table.setFiltered(true);
}

}  // namespace velmora
