#pragma once

#include "commands/windows.h"
#include "platform/prompts.h"

class QWidget;

namespace velmora {

/// The Windows port on the program's real windows; the only code that runs them modally.
class QtWindows : public Windows {
public:
    /// The windows talk to the person through `prompts`, which must outlive this object.
    explicit QtWindows(Prompts& prompts);

    /// The window the modal windows are shown over (none until set).
    void setParent(QWidget* parent) { m_parent = parent; }

    void templateWizard(WizardMode mode, const InstallFolder& installFolder) override;
    void codeViewer(const std::vector<TnCodes>& codes) override;
    std::optional<double> localCostDialog(double cost, char decimalSeparator) override;
    void reportPreview(const ReportLines& lines, const ReportLabels& labels) override;
    void summaryWindow(SummaryModel& model) override;
    void dateFilter(DateFilterModel& model, const SettleFilterDialog& settle) override;
    void timeFilter(TimeFilterModel& model, const SettleFilterDialog& settle) override;
    void rangeFilter(RangeFilterModel& model, const SettleFilterDialog& settle) override;
    void listFilter(ListFilterModel& model, const SettleFilterDialog& settle) override;
    void maskFilter(MaskFilterModel& model, const SettleFilterDialog& settle) override;
    void substitutionEditor(SubstitutionEditorModel& editor, const EditorSaving& saving) override;
    void bindingDialog(BindingDialogModel& dialog, BindingSlots& bindings,
                       const SystemFormats& formats) override;

private:
    /// Runs a dialog of type Dialog over `model` modally.
    template <typename Dialog, typename Model>
    void run(Model& model, const SettleFilterDialog& settle);

    Prompts& m_prompts;
    QWidget* m_parent = nullptr;
};

}  // namespace velmora
