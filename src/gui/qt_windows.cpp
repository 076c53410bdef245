#include "gui/qt_windows.h"

#include "gui/template_wizard.h"

namespace velmora {

QtWindows::QtWindows(Prompts& prompts) : m_prompts(prompts) {}

void QtWindows::templateWizard(WizardMode mode, const InstallFolder& installFolder) {
    TForm2 wizard(mode, m_prompts, installFolder, m_parent);
    wizard.exec();
}

}  // namespace velmora
