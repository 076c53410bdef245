/*
 * Both binding commands run one dialog helper, in bind or unbind mode, over the run's binding
 * slots and formats. Only a confirmed dialog refreshes the bound columns and the state of the
 * unbind command.
 */
#include "commands/bindings.h"

#include "substitution/binding_dialog_model.h"

namespace velmora {
namespace {

// Takes the model by value, so each run starts from the mode it was built in. On a cancel the view
// is left untouched.
bool runBindingDialog(BindingDialogModel dialog, AppState& state, Windows& windows,
                      MainView& view) {
    windows.bindingDialog(dialog, state.bindings, state.formats);
    if (dialog.outcome() != BindingOutcome::Confirmed) return false;
    view.showBindings();
    view.setBindingsState(state.bindings.anyBound());
    return true;
}

}  // namespace

bool bindSubstitutionTable(AppState& state, Windows& windows, MainView& view) {
    return runBindingDialog(BindingDialogModel::forBinding(), state, windows, view);
}

bool unbindSubstitutionTable(AppState& state, Windows& windows, MainView& view) {
    return runBindingDialog(BindingDialogModel::forUnbinding(state.bindings), state, windows, view);
}

}  // namespace velmora
