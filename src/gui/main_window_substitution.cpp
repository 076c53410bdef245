// The main window's commands of "Вспомогательные таблицы".
#include "commands/bindings.h"
#include "commands/command_runner.h"
#include "commands/substitution_tables.h"
#include "gui/main_window.h"

namespace velmora {

// N6 needs neither the state nor the view and only opens a window; the bind and unbind commands
// get the window as well, so they can report back through it.
void TForm1::N6Click() {
    runCommand(m_prompts, [&] { newSubstitutionTable(m_windows); });
}

void TForm1::N10Click() {
    runCommand(m_prompts, [&] { editSubstitutionTable(m_state, m_prompts, m_windows); });
}

void TForm1::N12Click() {
    runCommand(m_prompts, [&] { bindSubstitutionTable(m_state, m_windows, *this); });
}

void TForm1::N11Click() {
    runCommand(m_prompts, [&] { unbindSubstitutionTable(m_state, m_windows, *this); });
}

}  // namespace velmora
