// The main window's commands of "Тарификация...": the zones and codes viewer, the prefix list,
// the local call cost and the pricing run.
#include "commands/command_runner.h"
#include "commands/filter_dialogs.h"
#include "commands/tariff_commands.h"
#include "gui/main_window.h"

namespace velmora {

void TForm1::N29Click() {
    runCommand(m_prompts, [&] { viewPhoneCodes(m_state, m_windows); });
}

void TForm1::N28Click() {
    runCommand(m_prompts, [&] { editPrefixes(m_state, *this, m_prompts, m_windows); });
}

void TForm1::N25Click() {
    runCommand(m_prompts, [&] { editLocalCallCost(m_state, m_windows); });
}

void TForm1::N30Click() {
    runCommand(m_prompts, [&] { priceCalls(m_state, m_prompts, *this); });
}

}  // namespace velmora
