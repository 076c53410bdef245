/*
 * Models the range dialog. accept() requires both bounds. On OK, with a bound In_Num or Ext_Line,
 * it replaces each typed name by the last key showing it. It then wraps the bounds into the
 * column's range expression.
 */
#include "filter/range_filter_model.h"

#include "filter/column_expression.h"
#include "substitution/substitution_map.h"

namespace velmora {

RangeFilterModel::RangeFilterModel(int column, const SubstitutionMap* bound)
    : m_column(column),
      m_bound(column == kInNumColumn || column == kExtLineColumn ? bound : nullptr) {}

DialogOutcome RangeFilterModel::accept(bool viaButton) const {
    if (m_lower.empty() || m_upper.empty()) {
        return DialogOutcome::refuse("Введены не все элементы диапазона!");
    }
    std::string low = m_lower, high = m_upper;
    FilterChange change;
    if (viaButton && m_bound != nullptr) {
        // A name the table does not hold stays as typed; the reopen is asked for even then.
        if (auto key = m_bound->lastKeyOf(m_lower)) low = std::move(*key);
        if (auto key = m_bound->lastKeyOf(m_upper)) high = std::move(*key);
        change.reopen = true;  // the call table is closed while the slot table is read
    }
    change.entry = ColumnEntry{m_column, rangeExpression(m_column, low, high)};
    change.filtering = TableFiltering::Apply;
    // Both the pause and the count refresh belong to the button path only.
    change.waitOneSecond = viaButton;
    change.refreshCount = viaButton;
    return DialogOutcome::closeWith(std::move(change));
}

DialogOutcome RangeFilterModel::ok() const { return accept(true); }

DialogOutcome RangeFilterModel::cancel() const {
    FilterChange change;
    change.listToAll = m_column;
    return DialogOutcome::closeWith(std::move(change));
}

DialogOutcome RangeFilterModel::keyDown(int key) const {
    if (key == kKeyEnter) return accept(false);
    if (key == kKeyEscape) return cancel();
    return {};
}

}  // namespace velmora
