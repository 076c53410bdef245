/*
 * Turns a pick on a filter bar list into either an immediate filter change or a dialog built over
 * the current column, and settles each dialog event. A message leaves the dialog open; a closing
 * outcome first saves any prefixes, then applies its change. The prefix editor reuses the list
 * dialog with the same settling.
 */
#include "commands/filter_dialogs.h"

#include "filter/date_filter_model.h"
#include "filter/list_filter_model.h"
#include "filter/mask_filter_model.h"
#include "filter/range_filter_model.h"
#include "filter/time_filter_model.h"
#include "tariff/reference_data.h"

namespace velmora {
namespace {

/// The substitution table of the slot that binds `column`, while it is bound; else null.
const SubstitutionMap* boundMapOf(const AppState& state, int column) {
    // The first slot whose source column has this column's name and that is bound gives the table;
    // an unbound slot over the column is passed over.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (kBindingSlotInfo[static_cast<std::size_t>(slot)].sourceColumn ==
                filterColumnName(column) &&
            state.bindings.isBound(slot)) {
            return &state.bindings.map(slot);
        }
    }
    return nullptr;
}

}  // namespace

void pickFilterListItem(AppState& state, MainView& view, Prompts& prompts, Windows& windows,
                        int list, int item, const FilterWait& wait) {
    const ListPick pick = state.filterBar.pick(list, item);
    // A change needs no dialog, as for "Все...", and is applied at once.
    if (pick.change) {
        applyFilter(state, view, *pick.change, wait);
        return;
    }
    if (!pick.dialog) return;
    // Set before the models are built, so they read the picked column; a pick with no column keeps
    // the previous one.
    if (pick.dialog->curColumn) state.filter.Cur_Column = *pick.dialog->curColumn;
    const int column = state.filter.Cur_Column;
    // Each dialog event goes through settleFilterDialog with this pick's wait.
    const SettleFilterDialog settle = [&](const DialogOutcome& outcome) {
        return settleFilterDialog(state, view, prompts, outcome, wait);
    };
    switch (pick.dialog->kind) {
        case FilterDialogKind::Date: {
            DateFilterModel model(state.formats);
            windows.dateFilter(model, settle);
            break;
        }
        case FilterDialogKind::Time:
        case FilterDialogKind::Duration: {
            TimeFilterModel model(column, state.timeSeparator, state.formats);
            windows.timeFilter(model, settle);
            break;
        }
        case FilterDialogKind::Range: {
            // A column with no bound slot gets a null table.
            RangeFilterModel model(column, boundMapOf(state, column));
            windows.rangeFilter(model, settle);
            break;
        }
        case FilterDialogKind::List: {
            ListFilterModel model = ListFilterModel::forColumn(column, boundMapOf(state, column));
            windows.listFilter(model, settle);
            break;
        }
        case FilterDialogKind::Mask: {
            MaskFilterModel model;
            windows.maskFilter(model, settle);
            break;
        }
    }
}

bool settleFilterDialog(AppState& state, MainView& view, Prompts& prompts,
                        const DialogOutcome& outcome, const FilterWait& wait) {
    if (outcome.message) {
        prompts.message(outcome.message->text, outcome.message->caption);
        return false;
    }
    if (!outcome.close) return false;
    // When the prefix file cannot be written, false returns before any change is applied, so the
    // dialog stays open and the filter is untouched.
    if (outcome.prefixes && !savePrefixes(state.reference, *outcome.prefixes, prompts)) {
        return false;
    }
    applyFilter(state, view, outcome.change, wait);
    return true;
}

void editPrefixes(AppState& state, MainView& view, Prompts& prompts, Windows& windows) {
    std::vector<std::string> prefixes;
    for (const CCodes& prefix : state.reference.prefixes()) prefixes.push_back(prefix.code);
    ListFilterModel model = ListFilterModel::forPrefixes(prefixes);
    windows.listFilter(model, [&](const DialogOutcome& outcome) {
        return settleFilterDialog(state, view, prompts, outcome);
    });
}

}  // namespace velmora
