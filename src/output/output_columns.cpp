/*
 * Maps the twelve output columns to call table column names. outputColumns builds the ordered list
 * once by casting each index to the enum. storedColumnName looks the column up in kCallColumns by
 * field number. reportColumnName swaps in a substituting column when that column's binding slot is
 * bound.
 */
#include "output/output_columns.h"

#include "import/call_columns.h"

namespace velmora {

const std::array<OutputColumn, kOutputColumnCount>& outputColumns() {
    static const std::array<OutputColumn, kOutputColumnCount> columns = [] {
        std::array<OutputColumn, kOutputColumnCount> c{};
        for (std::size_t i = 0; i < c.size(); ++i) c[i] = static_cast<OutputColumn>(i);
        return c;
    }();
    return columns;
}

std::string_view storedColumnName(OutputColumn column) {
    for (const CallColumnDef& c : kCallColumns) {
        if (c.field == static_cast<int>(column)) return c.name;
    }
    // An empty view when no definition has this field number.
    return {};
}

std::string_view reportColumnName(OutputColumn column, const BoundFlags& bound) {
    const std::string_view stored = storedColumnName(column);
    // The substituted columns in their order are the binding slots in theirs.
    std::size_t slot = 0;
    for (const CallColumnDef& c : kCallColumns) {
        if (c.substitutes.empty()) continue;
        // The slot counts only definitions with a substitute, so the n-th such definition reads
        // bound[n]; an unbound slot falls through to the stored name.
        if (c.substitutes == stored && bound[slot]) return c.name;
        ++slot;
    }
    return stored;
}

}  // namespace velmora
