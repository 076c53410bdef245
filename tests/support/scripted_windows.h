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
    /// Stands in for the person's work in the key/value table editor: events on the editor,
    /// "ОК" as `editor.confirm(prompts, saving)`.
    using SubstitutionEditorWork =
        std::function<void(SubstitutionEditorModel& editor, const EditorSaving& saving)>;
    /// Stands in for the person's work in the binding dialog, "OK" as
    /// `dialog.confirm(prompts, bindings, formats)`.
    using BindingDialogWork = std::function<void(BindingDialogModel& dialog, BindingSlots& bindings,
                                                 const SystemFormats& formats)>;

    /// Fails the test when scripted windows were not opened.
    ~ScriptedWindows() override;

    /// The next window is the template wizard in `mode`; `work` may be empty.
    ScriptedWindows& expectTemplateWizard(WizardMode mode, TemplateWizardWork work = {});

    /// The next window is the key/value table editor in `mode`; `work` may be empty.
    ScriptedWindows& expectSubstitutionEditor(EditorMode mode, SubstitutionEditorWork work = {});
    /// The next window is the binding dialog, binding (`unbind` false) or unbinding; `work`
    /// may be empty.
    ScriptedWindows& expectBindingDialog(bool unbind, BindingDialogWork work = {});

    /// Fails the test when scripted windows were not opened.
    void verifyAllShown();

    void templateWizard(WizardMode mode, const InstallFolder& installFolder) override;
    void substitutionEditor(SubstitutionEditorModel& editor, const EditorSaving& saving) override;
    void bindingDialog(BindingDialogModel& dialog, BindingSlots& bindings,
                       const SystemFormats& formats) override;

    /// Every window opened, in order, as "template wizard (new template)" and the like.
    std::vector<std::string> opened;

private:
    struct Step {
        std::string window;
        /// The stand-in, a std::function of the window's own kind; empty for none.
        std::any work;
    };
    std::optional<Step> next(const std::string& window);
    std::deque<Step> m_script;
};

}  // namespace velmora::test
