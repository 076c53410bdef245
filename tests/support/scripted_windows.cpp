#include "support/scripted_windows.h"

#include "substitution/binding_dialog_model.h"
#include "support/scripted_prompts.h"
#include "templates/wizard_model.h"

namespace velmora::test {
namespace {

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
    return "substitution editor";
}

std::string bindingName(bool unbind) {
    return unbind ? "binding dialog (unbind)" : "binding dialog (bind)";
}

void fail(const std::string& what) { ScriptedPrompts::failureReporter()(what); }

}  // namespace

ScriptedWindows::~ScriptedWindows() { verifyAllShown(); }

ScriptedWindows& ScriptedWindows::expectTemplateWizard(WizardMode mode, TemplateWizardWork work) {
    m_script.push_back({wizardName(mode), work ? std::any(std::move(work)) : std::any()});
    return *this;
}

ScriptedWindows& ScriptedWindows::expectSubstitutionEditor(EditorMode mode,
                                                           SubstitutionEditorWork work) {
    m_script.push_back({editorName(mode), work ? std::any(std::move(work)) : std::any()});
    return *this;
}

ScriptedWindows& ScriptedWindows::expectBindingDialog(bool unbind, BindingDialogWork work) {
    m_script.push_back({bindingName(unbind), work ? std::any(std::move(work)) : std::any()});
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

void ScriptedWindows::substitutionEditor(SubstitutionEditorModel& editor,
                                         const EditorSaving& saving) {
    const auto step = next(editorName(editor.mode()));
    if (step && step->work.has_value()) {
        std::any_cast<const SubstitutionEditorWork&>(step->work)(editor, saving);
    }
}

void ScriptedWindows::bindingDialog(BindingDialogModel& dialog, BindingSlots& bindings,
                                    const SystemFormats& formats) {
    const auto step = next(bindingName(dialog.mode() == BindingDialogModel::Mode::Unbind));
    if (step && step->work.has_value()) {
        std::any_cast<const BindingDialogWork&>(step->work)(dialog, bindings, formats);
    }
}

}  // namespace velmora::test
