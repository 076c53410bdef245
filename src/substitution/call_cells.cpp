/*
 * Maps each grid column to a table column and, for a substituted column, to its binding slot.
 * refresh() rebuilds this map and has to run again after the table changes, and text() reads
 * through it.
 */
#include "substitution/call_cells.h"

namespace velmora {

CallCells::CallCells(const CallTable& table, const BindingSlots& bindings)
    : m_table(table), m_bindings(bindings) {
    refresh();
}

void CallCells::refresh() {
    m_columns.clear();
    for (const CallColumnDef& c : kCallColumns) {
        Column column{m_table.column(c.name), -1};
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const BindingSlotInfo& info = kBindingSlotInfo[static_cast<std::size_t>(slot)];
            if (info.substitutedColumn != c.name) continue;
            // A substituted column reads its slot's source column; a negative index from the table
            // leaves the cell blank.
            column = {m_table.column(info.sourceColumn), slot};
        }
        m_columns.push_back(column);
    }
}

std::string CallCells::text(std::size_t row, std::size_t gridColumn) const {
    const Column& column = m_columns.at(gridColumn);
    if (column.tableColumn < 0 || !m_table.isOpen()) return {};
    // Checked before the row is read, so an unbound slot costs no read of the table.
    if (column.slot >= 0 && !m_bindings.isBound(column.slot)) return {};
    std::string shown = m_table.displayText(row, column.tableColumn);
    return column.slot < 0 ? shown : m_bindings.substitutedText(column.slot, shown);
}

}  // namespace velmora
