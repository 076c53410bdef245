#include "gui/qt_windows.h"

#include "gui/binding_dialog.h"
#include "gui/substitution_editor.h"
#include "gui/template_wizard.h"

namespace velmora {

QtWindows::QtWindows(Prompts& prompts) : m_prompts(prompts) {}

void QtWindows::templateWizard(WizardMode mode, const InstallFolder& installFolder) {
    TForm2 wizard(mode, m_prompts, installFolder, m_parent);
    wizard.exec();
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
