#include "filter/filter_change.h"

#include "filter/mask.h"
#include "platform/dbase/table.h"

namespace velmora {

void applyFilterChange(FilterState& state, const FilterChange& change) {
    if (change.clearAll) {
        for (std::string& entry : state.Col_Filter) entry.clear();
        state.Filter_Text.clear();
        state.Mask_Text.clear();
    }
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
        state.Mask_Text = *change.mask;
    }
}

void ApplyFilterText(Table& table, std::string_view filterText, bool reopen) {
    table.setFiltered(false);
    if (reopen && table.isOpen()) {
        // The expression is checked on the open table first, so that a bad one leaves the
        // table open with its previous expression instead of failing the reopening.
        table.setFilter(filterText);
        const std::string path = table.path();
        const OpenMode mode = table.isReadOnly() ? OpenMode::ReadOnly : OpenMode::Writable;
        table.close();
        table.setFiltered(true);
        table.open(path, mode);
        return;
    }
    table.setFilter(filterText);
    table.setFiltered(true);
}

}  // namespace velmora
