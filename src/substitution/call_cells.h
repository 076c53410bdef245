#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "import/call_table.h"
#include "substitution/binding_slots.h"

namespace velmora {

/// The texts of the call grid's cells: for each of the fifteen columns of kCallColumns, the
/// call table's display text of a visible row or, in a substituted column, what its slot's
/// table gives for the row's source column (blank while the slot is unbound). Substituted
/// texts come from the slot's lookups, built when it was bound; nothing scans a table.
class CallCells {
public:
    /// Both must outlive the cells.
    CallCells(const CallTable& table, const BindingSlots& bindings);

    /// The table was opened, closed or changed: its columns are found again.
    void refresh();
    /// The cp1251 text of `gridColumn` (in kCallColumns order) in the visible row `row`;
    /// empty while the table is closed or lacks the column.
    std::string text(std::size_t row, std::size_t gridColumn) const;

private:
    struct Column {
        /// The table's column shown, or read for a substituted column's lookup; -1: none.
        int tableColumn = -1;
        /// The binding slot of a substituted column; -1 for the others.
        int slot = -1;
    };

    const CallTable& m_table;
    const BindingSlots& m_bindings;
    std::vector<Column> m_columns;
};

}  // namespace velmora
