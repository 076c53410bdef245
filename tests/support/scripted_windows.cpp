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

ScriptedWindows& ScriptedWindows::expectTemplateWizard(WizardMode mode, TemplateWizardWork work) {
    m_script.push_back({wizardName(mode), work ? std::any(std::move(work)) : std::any()});
    return *this;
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

}  // namespace velmora::test
