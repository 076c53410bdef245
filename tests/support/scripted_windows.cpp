#include "support/scripted_windows.h"

#include "support/scripted_prompts.h"
#include "templates/wizard_model.h"

namespace velmora::test {
namespace {

std::string wizardName(WizardMode mode) {
    return mode == WizardMode::NewTemplate ? "template wizard (new template)"
                                           : "template wizard (edit template)";
}

void fail(const std::string& what) { ScriptedPrompts::failureReporter()(what); }

}  // namespace

ScriptedWindows::~ScriptedWindows() { verifyAllShown(); }

ScriptedWindows& ScriptedWindows::expect(std::string window, std::any work) {
    m_script.push_back({std::move(window), std::move(work)});
    return *this;
}

ScriptedWindows& ScriptedWindows::expectTemplateWizard(WizardMode mode, TemplateWizardWork work) {
    return expect(wizardName(mode), work ? std::any(std::move(work)) : std::any());
}

ScriptedWindows& ScriptedWindows::expectCodeViewer(CodeViewerWork work) {
    return expect("code viewer", work ? std::any(std::move(work)) : std::any());
}

ScriptedWindows& ScriptedWindows::expectLocalCostDialog(LocalCostWork work) {
    return expect("local cost dialog", std::any(std::move(work)));
}

ScriptedWindows& ScriptedWindows::expectReportPreview(ReportPreviewWork work) {
    return expect("report preview", work ? std::any(std::move(work)) : std::any());
}

void ScriptedWindows::verifyAllShown() {
    for (const Step& step : m_script) fail("scripted window was never opened: " + step.window);
    m_script.clear();
}

std::optional<ScriptedWindows::Step> ScriptedWindows::next(const std::string& window) {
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
        std::any_cast<const TemplateWizardWork&>(step->work)(installFolder);
    }
}

void ScriptedWindows::codeViewer(const std::vector<TnCodes>& codes) {
    const auto step = next("code viewer");
    if (step && step->work.has_value()) std::any_cast<const CodeViewerWork&>(step->work)(codes);
}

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

}  // namespace velmora::test
