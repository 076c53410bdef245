#pragma once

#include <any>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/windows.h"
#include "substitution/substitution_editor_model.h"

namespace velmora::test {

/// A Windows double for tests: every window must have been scripted, in order; instead of
/// showing it, the double records it and runs the scripted stand-in for what the person does
/// there. An unexpected or different window fails the test (through
/// ScriptedPrompts::failureReporter(), as the prompts do) instead of hanging.
///
/// A new window adds an expect method and its override, both a few lines like the wizard's.
class ScriptedWindows : public Windows {
public:
    /// Stands in for the person's work in the template wizard.
    using TemplateWizardWork = std::function<void(const InstallFolder&)>;
    /// Stands in for the person looking at the zones and codes viewer's rows.
    using CodeViewerWork = std::function<void(const std::vector<TnCodes>&)>;
    /// Stands in for the local call cost dialog: gets the cost shown and the decimal
    /// separator, returns what "ОК" took (empty: cancelled).
    using LocalCostWork = std::function<std::optional<double>(double, char)>;
    /// Stands in for the person looking at the report's preview.
    using ReportPreviewWork = std::function<void(const ReportLines&, const ReportLabels&)>;
    /// Stands in for the person's work in the summary window: events on the model.
    using SummaryWork = std::function<void(SummaryModel& model)>;
    /// Stands in for the person's work in the key/value table editor: events on the editor,
    /// "ОК" as `editor.confirm(prompts, saving)`.
    using SubstitutionEditorWork =
        std::function<void(SubstitutionEditorModel& editor, const EditorSaving& saving)>;
    /// Stands in for the person's work in the binding dialog, "OK" as
    /// `dialog.confirm(prompts, bindings, formats)`.
    using BindingDialogWork = std::function<void(BindingDialogModel& dialog, BindingSlots& bindings,
                                                 const SystemFormats& formats)>;
    /// Stands in for the person's work in a filter dialog: sets the model's fields and hands
    /// the outcomes of the events to `settle`, as the window does.
    template <typename Model>
    using FilterWork = std::function<void(Model& model, const SettleFilterDialog& settle)>;

    /// Fails the test when scripted windows were not opened.
    ~ScriptedWindows() override;

    /// The next window is the template wizard in `mode`; `work` may be empty.
    ScriptedWindows& expectTemplateWizard(WizardMode mode, TemplateWizardWork work = {});

    /// The next window is the zones and codes viewer; `work` may be empty.
    ScriptedWindows& expectCodeViewer(CodeViewerWork work = {});
    /// The next window is the local call cost dialog, ending as `work` says.
    ScriptedWindows& expectLocalCostDialog(LocalCostWork work);
    /// The next window is the report preview; `work` may be empty.
    ScriptedWindows& expectReportPreview(ReportPreviewWork work = {});
    /// The next window is the summary window; `work` may be empty.
    ScriptedWindows& expectSummaryWindow(SummaryWork work = {});
    /// The next window is the key/value table editor in `mode`; `work` may be empty.
    ScriptedWindows& expectSubstitutionEditor(EditorMode mode, SubstitutionEditorWork work = {});
    /// The next window is the binding dialog, binding (`unbind` false) or unbinding; `work`
    /// may be empty.
    ScriptedWindows& expectBindingDialog(bool unbind, BindingDialogWork work = {});
    /// The next window is the date filter dialog.
    ScriptedWindows& expectDateFilter(FilterWork<DateFilterModel> work = {});
    /// The next window is the time filter dialog, or with `duration` the duration one.
    ScriptedWindows& expectTimeFilter(bool duration, FilterWork<TimeFilterModel> work = {});
    /// The next window is the range filter dialog.
    ScriptedWindows& expectRangeFilter(FilterWork<RangeFilterModel> work = {});
    /// The next window is the list dialog, or with `prefixes` the prefix list's.
    ScriptedWindows& expectListFilter(bool prefixes, FilterWork<ListFilterModel> work = {});
    /// The next window is the mask filter dialog.
    ScriptedWindows& expectMaskFilter(FilterWork<MaskFilterModel> work = {});

    /// Fails the test when scripted windows were not opened.
    void verifyAllShown();

    void templateWizard(WizardMode mode, const InstallFolder& installFolder) override;
    void codeViewer(const std::vector<TnCodes>& codes) override;
    std::optional<double> localCostDialog(double cost, char decimalSeparator) override;
    void reportPreview(const ReportLines& lines, const ReportLabels& labels) override;
    void summaryWindow(SummaryModel& model) override;
    void substitutionEditor(SubstitutionEditorModel& editor, const EditorSaving& saving) override;
    void bindingDialog(BindingDialogModel& dialog, BindingSlots& bindings,
                       const SystemFormats& formats) override;
    void dateFilter(DateFilterModel& model, const SettleFilterDialog& settle) override;
    void timeFilter(TimeFilterModel& model, const SettleFilterDialog& settle) override;
    void rangeFilter(RangeFilterModel& model, const SettleFilterDialog& settle) override;
    void listFilter(ListFilterModel& model, const SettleFilterDialog& settle) override;
    void maskFilter(MaskFilterModel& model, const SettleFilterDialog& settle) override;

    /// Every window opened, in order, as "template wizard (new template)", "code viewer" and
    /// the like.
    std::vector<std::string> opened;

private:
    struct Step {
        std::string window;
        /// The stand-in, a std::function of the window's own kind; empty for none.
        std::any work;
    };
    std::optional<Step> next(const std::string& window);
    ScriptedWindows& expect(std::string window, std::any work);
    /// Opens a scripted filter dialog: records it and runs its stand-in, if any.
    template <typename Model>
    void runFilter(const std::string& window, Model& model, const SettleFilterDialog& settle);
    std::deque<Step> m_script;
};

}  // namespace velmora::test
