/*
 * Works a filter change out on copies of the filter state and the bar model, hands the result to
 * the call table, and only then stores the copies back into the shared state. The record filter is
 * built from the filter state, the bar's date-range mode and mask, and the substitution map of the
 * slot bound to Phone_Num. The view is refreshed, paused and recounted afterwards, each step only
 * as the change asks.
 */
#include "commands/apply_filter.h"

#include <chrono>
#include <thread>

#include "dbase/table.h"
#include "filter/record_filter.h"

namespace velmora {
namespace {

// Stops at the first slot whose source column is Phone_Num and returns its map only if that slot
// is bound; otherwise it returns null.
const SubstitutionMap* boundPhoneMap(const BindingSlots& bindings) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (kBindingSlotInfo[static_cast<std::size_t>(slot)].sourceColumn !=
            filterColumnName(kPhoneNumColumn)) {
            continue;
        }
        return bindings.isBound(slot) ? &bindings.map(slot) : nullptr;
    }
    return nullptr;
}

void installRecordFilter(AppState& state, const FilterState& filter, const FilterBarModel& bar) {
    Table& table = state.callTable.table();
    const RecordFilter recordFilter(filter, bar.dateRangeMode(), bar.maskInForce(),
                                    boundPhoneMap(state.bindings));
    // A closed table gets an empty FilterRecordFn in place of a filter over its rows.
    table.setFilterRecord(table.isOpen() ? Table1FilterRecord(recordFilter, table)
                                         : FilterRecordFn{});
}

}  // namespace

void waitOneSecond() { std::this_thread::sleep_for(std::chrono::seconds(1)); }

void applyFilter(AppState& state, MainView& view, const FilterChange& change,
                 const FilterWait& wait) {
    // These are copies, so a throw from ApplyFilterText never reaches state.filter or
    // state.filterBar.
    FilterState filter = state.filter;
    applyFilterChange(filter, change);
    FilterBarModel bar = state.filterBar;
    bar.apply(change);

    Table& table = state.callTable.table();
    switch (change.filtering) {
        case TableFiltering::Unchanged:
            break;
        case TableFiltering::SwitchOff:
            table.setFiltered(false);
            break;
        case TableFiltering::Apply:
            // Checked and set first: a refused expression leaves everything as it was.
            ApplyFilterText(table, filter.Filter_Text, change.reopen);
            installRecordFilter(state, filter, bar);
            break;
    }
    // Stored only once the table has taken the change.
    state.filter = std::move(filter);
    state.filterBar = bar;

    if (change.filtering != TableFiltering::Unchanged) view.showCallTable();
    // An empty FilterWait skips the pause.
    if (change.waitOneSecond && wait) wait();
    if (change.refreshCount) view.setCallCount(state.callTable.rowCount());
}

void reinstallRecordFilter(AppState& state) {
    installRecordFilter(state, state.filter, state.filterBar);
}

}  // namespace velmora
