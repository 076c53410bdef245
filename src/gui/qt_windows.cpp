/*
 * Opens each of the program's windows modally over the parent set by setParent, which is none
 * until it is set. Every call builds its window on the stack, hands it the shared Prompts, runs
 * exec, and destroys it on return. The five filter dialogs share the template run, because each
 * takes the same model, settle, prompts and parent arguments. Only localCostDialog returns a
 * value; the other calls return nothing.
 */
#include "gui/qt_windows.h"

#include "gui/binding_dialog.h"
#include "gui/code_viewer.h"
#include "gui/date_filter_dialog.h"
#include "gui/list_filter_dialog.h"
#include "gui/local_cost_window.h"
#include "gui/mask_filter_dialog.h"
#include "gui/range_filter_dialog.h"
#include "gui/report_preview.h"
#include "gui/substitution_editor.h"
#include "gui/summary_print.h"
#include "gui/summary_window.h"
#include "gui/template_wizard.h"
#include "gui/time_filter_dialog.h"

namespace velmora {

QtWindows::QtWindows(Prompts& prompts) : m_prompts(prompts) {}

void QtWindows::templateWizard(WizardMode mode, const InstallFolder& installFolder) {
    TForm2 wizard(mode, m_prompts, installFolder, m_parent);
    wizard.exec();
}

// Dialog must be constructible as Dialog(model, settle, prompts, parent). The result of exec is
// not used.
template <typename Dialog, typename Model>
void QtWindows::run(Model& model, const SettleFilterDialog& settle) {
    Dialog dialog(model, settle, m_prompts, m_parent);
    dialog.exec();
}

void QtWindows::dateFilter(DateFilterModel& model, const SettleFilterDialog& settle) {
    run<TForm3>(model, settle);
}

void QtWindows::timeFilter(TimeFilterModel& model, const SettleFilterDialog& settle) {
    run<TForm4>(model, settle);
}

void QtWindows::rangeFilter(RangeFilterModel& model, const SettleFilterDialog& settle) {
    run<TForm5>(model, settle);
}

void QtWindows::listFilter(ListFilterModel& model, const SettleFilterDialog& settle) {
    run<TForm6>(model, settle);
}

void QtWindows::maskFilter(MaskFilterModel& model, const SettleFilterDialog& settle) {
    run<TForm7>(model, settle);
}

void QtWindows::codeViewer(const std::vector<TnCodes>& codes) {
    TForm12 viewer(codes, m_parent);
    viewer.exec();
}

// The value is read from the dialog's cost() after exec returns, while the dialog still exists,
// before it is destroyed at the end of the function.
std::optional<double> QtWindows::localCostDialog(double cost, char decimalSeparator) {
    TForm11 dialog(cost, decimalSeparator, m_prompts, m_parent);
    dialog.exec();
    return dialog.cost();
}

void QtWindows::reportPreview(const ReportLines& lines, const ReportLabels& labels) {
    ReportPreview preview(lines, labels, m_parent);
    preview.exec();
}

void QtWindows::summaryWindow(SummaryModel& model) {
    // The preview callback captures the window by reference, so it is only valid while the window
    // exists, which is until this function returns. Each preview is parented to the summary
    // window.
    SummaryWindow window(
        model, m_prompts,
        [&window](const SummaryModel& shown) {
            SummaryPreview preview(shown, &window);
            preview.exec();
        },
        m_parent);
    window.exec();
}

void QtWindows::substitutionEditor(SubstitutionEditorModel& editor, const EditorSaving& saving) {
    TForm9 window(editor, saving, m_prompts, m_parent);
    window.exec();
}

void QtWindows::bindingDialog(BindingDialogModel& dialog, BindingSlots& bindings,
                              const SystemFormats& formats) {
    TForm10 window(dialog, bindings, formats, m_prompts, m_parent);
    window.exec();
}

}  // namespace velmora
