// The main window's commands of "Шаблоны баз данных".
#include "commands/command_runner.h"
#include "gui/main_window.h"
#include "templates/wizard_model.h"

namespace velmora {

void TForm1::N9Click() {
    runCommand(m_prompts,
               [&] { m_windows.templateWizard(WizardMode::NewTemplate, m_state.installFolder); });
}

void TForm1::N13Click() {
    runCommand(m_prompts,
               [&] { m_windows.templateWizard(WizardMode::EditTemplate, m_state.installFolder); });
}

}  // namespace velmora
