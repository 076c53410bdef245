// The main window's commands of "Шаблоны баз данных".
#include "commands/command_runner.h"
#include "gui/main_window.h"

namespace velmora {

void TForm1::N9Click() {
    runCommand(m_prompts, [&] {
        m_windows.templateWizard(TemplateWizardMode::NewTemplate, m_state.installFolder);
    });
}

void TForm1::N13Click() {
    runCommand(m_prompts, [&] {
        m_windows.templateWizard(TemplateWizardMode::EditTemplate, m_state.installFolder);
    });
}

}  // namespace velmora
