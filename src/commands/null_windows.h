#pragma once

#include "commands/windows.h"
#include "platform/error.h"

namespace velmora {

/// The windows of a run without a screen (the CLI): none can be opened, so a command that
/// needs one ends with an Error saying so. A front end that stands in for one window (the
/// report written as a PDF) overrides its method.
class NullWindows : public Windows {
public:
    void templateWizard(WizardMode, const InstallFolder&) override { refuse(); }
    void dateFilter(DateFilterModel&, const SettleFilterDialog&) override { refuse(); }
    void timeFilter(TimeFilterModel&, const SettleFilterDialog&) override { refuse(); }
    void rangeFilter(RangeFilterModel&, const SettleFilterDialog&) override { refuse(); }
    void listFilter(ListFilterModel&, const SettleFilterDialog&) override { refuse(); }
    void maskFilter(MaskFilterModel&, const SettleFilterDialog&) override { refuse(); }
    void substitutionEditor(SubstitutionEditorModel&, const EditorSaving&) override { refuse(); }
    void bindingDialog(BindingDialogModel&, BindingSlots&, const SystemFormats&) override {
        refuse();
    }
    void codeViewer(const std::vector<TnCodes>&) override { refuse(); }
    std::optional<double> localCostDialog(double, char) override { refuse(); }
    void reportPreview(const ReportLines&, const ReportLabels&) override { refuse(); }
    void summaryWindow(SummaryModel&) override { refuse(); }

private:
    [[noreturn]] static void refuse() { throw Error("Это окно недоступно без экрана"); }
};

}  // namespace velmora
