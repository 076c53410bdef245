#include "support/scripted_windows.h"

#include "filter/list_filter_model.h"
#include "filter/time_filter_model.h"
#include "substitution/binding_dialog_model.h"
#include "support/scripted_prompts.h"
#include "templates/wizard_model.h"

namespace velmora::test {
namespace {

// Used by both expectTemplateWizard and templateWizard, so the queued name and the opened name are
// the same string.
std::string wizardName(WizardMode mode) {
    return mode == WizardMode::NewTemplate ? "template wizard (new template)"
                                           : "template wizard (edit template)";
}

std::string editorName(EditorMode mode) {
    switch (mode) {
        case EditorMode::NewTable:
            return "substitution editor (new table)";
        case EditorMode::OpenTable:
            return "substitution editor (open table)";
        case EditorMode::Zones:
            return "substitution editor (zones)";
    }
    // Reached only for a value outside the three listed modes, so every path still returns a name.
    return "substitution editor";
}

std::string bindingName(bool unbind) {
    return unbind ? "binding dialog (unbind)" : "binding dialog (bind)";
}

// Failures go through the same reporter as ScriptedPrompts, so one suite setting replaces both.
void fail(const std::string& what) { ScriptedPrompts::failureReporter()(what); }

std::string timeName(bool duration) { return duration ? "duration filter" : "time filter"; }
std::string listName(bool prefixes) { return prefixes ? "prefix list" : "list filter"; }

// An empty std::function becomes an empty std::any, so the override's has_value() check skips the
// call. A non-empty one keeps its exact type for the later any_cast.
template <typename Work>
std::any anyWork(Work work) {
    return work ? std::any(std::move(work)) : std::any();
}

}  // namespace

ScriptedWindows::~ScriptedWindows() { verifyAllShown(); }

ScriptedWindows& ScriptedWindows::expect(std::string window, std::any work) {
    m_script.push_back({std::move(window), std::move(work)});
    return *this;
}

ScriptedWindows& ScriptedWindows::expectTemplateWizard(WizardMode mode, TemplateWizardWork work) {
    return expect(wizardName(mode), anyWork(std::move(work)));
}

ScriptedWindows& ScriptedWindows::expectCodeViewer(CodeViewerWork work) {
    return expect("code viewer", anyWork(std::move(work)));
}

ScriptedWindows& ScriptedWindows::expectLocalCostDialog(LocalCostWork work) {
    // Not wrapped through anyWork: an empty function is stored as a non-empty any that holds an
    // empty function, which localCostDialog then checks itself. Both ways end in nullopt.
    return expect("local cost dialog", std::any(std::move(work)));
}

ScriptedWindows& ScriptedWindows::expectReportPreview(ReportPreviewWork work) {
    return expect("report preview", anyWork(std::move(work)));
}

ScriptedWindows& ScriptedWindows::expectSummaryWindow(SummaryWork work) {
    return expect("summary window", anyWork(std::move(work)));
}

ScriptedWindows& ScriptedWindows::expectDateFilter(FilterWork<DateFilterModel> work) {
    return expect("date filter", anyWork(std::move(work)));
}

ScriptedWindows& ScriptedWindows::expectTimeFilter(bool duration,
                                                   FilterWork<TimeFilterModel> work) {
    return expect(timeName(duration), anyWork(std::move(work)));
}

ScriptedWindows& ScriptedWindows::expectRangeFilter(FilterWork<RangeFilterModel> work) {
    return expect("range filter", anyWork(std::move(work)));
}

ScriptedWindows& ScriptedWindows::expectListFilter(bool prefixes,
                                                   FilterWork<ListFilterModel> work) {
    return expect(listName(prefixes), anyWork(std::move(work)));
}

ScriptedWindows& ScriptedWindows::expectMaskFilter(FilterWork<MaskFilterModel> work) {
    return expect("mask filter", anyWork(std::move(work)));
}

ScriptedWindows& ScriptedWindows::expectSubstitutionEditor(EditorMode mode,
                                                           SubstitutionEditorWork work) {
    return expect(editorName(mode), anyWork(std::move(work)));
}

ScriptedWindows& ScriptedWindows::expectBindingDialog(bool unbind, BindingDialogWork work) {
    return expect(bindingName(unbind), anyWork(std::move(work)));
}

void ScriptedWindows::verifyAllShown() {
    // Every leftover step is reported separately; clearing keeps the destructor from reporting
    // them again.
    for (const Step& step : m_script) fail("scripted window was never opened: " + step.window);
    m_script.clear();
}

std::optional<ScriptedWindows::Step> ScriptedWindows::next(const std::string& window) {
    // Recorded before any check, so unexpected and mismatched windows also appear in opened, in
    // the order they were opened.
    opened.push_back(window);
    if (m_script.empty()) {
        fail("unexpected window: " + window);
        return std::nullopt;
    }
    Step step = std::move(m_script.front());
    m_script.pop_front();
    if (step.window != window) {
        fail("expected the " + step.window + ", opened the " + window);
        return std::nullopt;
    }
    return step;
}

void ScriptedWindows::templateWizard(WizardMode mode, const InstallFolder& installFolder) {
    const auto step = next(wizardName(mode));
    if (step && step->work.has_value()) {
        // The cast holds because a step named like this is queued only by expectTemplateWizard,
        // which stores a TemplateWizardWork.
        std::any_cast<const TemplateWizardWork&>(step->work)(installFolder);
    }
}

void ScriptedWindows::codeViewer(const std::vector<TnCodes>& codes) {
    const auto step = next("code viewer");
    if (step && step->work.has_value()) std::any_cast<const CodeViewerWork&>(step->work)(codes);
}

// Unscripted, mismatched or workless steps all return nullopt, the same result as a cancelled
// dialog.
std::optional<double> ScriptedWindows::localCostDialog(double cost, char decimalSeparator) {
    const auto step = next("local cost dialog");
    if (!step || !step->work.has_value()) return std::nullopt;
    const auto& work = std::any_cast<const LocalCostWork&>(step->work);
    return work ? work(cost, decimalSeparator) : std::nullopt;
}

void ScriptedWindows::reportPreview(const ReportLines& lines, const ReportLabels& labels) {
    const auto step = next("report preview");
    if (step && step->work.has_value()) {
        std::any_cast<const ReportPreviewWork&>(step->work)(lines, labels);
    }
}

void ScriptedWindows::summaryWindow(SummaryModel& model) {
    const auto step = next("summary window");
    if (step && step->work.has_value()) std::any_cast<const SummaryWork&>(step->work)(model);
}

// The template is defined here and instantiated by the five filter overrides below.
template <typename Model>
void ScriptedWindows::runFilter(const std::string& window, Model& model,
                                const SettleFilterDialog& settle) {
    const auto step = next(window);
    if (step && step->work.has_value()) {
        // FilterWork<Model> must be exactly the type the matching expect method stored; for
        // example a TimeFilterModel step comes from expectTimeFilter.
        std::any_cast<const FilterWork<Model>&>(step->work)(model, settle);
    }
}

void ScriptedWindows::dateFilter(DateFilterModel& model, const SettleFilterDialog& settle) {
    runFilter("date filter", model, settle);
}

void ScriptedWindows::timeFilter(TimeFilterModel& model, const SettleFilterDialog& settle) {
    // The name follows the model's durationMode(), so a test that scripted expectTimeFilter(true)
    // fails if the model opens in time mode.
    runFilter(timeName(model.durationMode()), model, settle);
}

void ScriptedWindows::rangeFilter(RangeFilterModel& model, const SettleFilterDialog& settle) {
    runFilter("range filter", model, settle);
}

void ScriptedWindows::listFilter(ListFilterModel& model, const SettleFilterDialog& settle) {
    // Prefix mode maps to "prefix list"; every other mode maps to "list filter".
    runFilter(listName(model.mode() == ListFilterModel::Mode::Prefix), model, settle);
}

void ScriptedWindows::maskFilter(MaskFilterModel& model, const SettleFilterDialog& settle) {
    runFilter("mask filter", model, settle);
}

void ScriptedWindows::substitutionEditor(SubstitutionEditorModel& editor,
                                         const EditorSaving& saving) {
    const auto step = next(editorName(editor.mode()));
    if (step && step->work.has_value()) {
        std::any_cast<const SubstitutionEditorWork&>(step->work)(editor, saving);
    }
}

void ScriptedWindows::bindingDialog(BindingDialogModel& dialog, BindingSlots& bindings,
                                    const SystemFormats& formats) {
    // Unbind mode maps to "binding dialog (unbind)"; any other mode maps to the bind name.
    const auto step = next(bindingName(dialog.mode() == BindingDialogModel::Mode::Unbind));
    if (step && step->work.has_value()) {
        std::any_cast<const BindingDialogWork&>(step->work)(dialog, bindings, formats);
    }
}

}  // namespace velmora::test
