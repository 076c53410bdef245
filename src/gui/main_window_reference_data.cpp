// The main window's commands of "Тарификация..." that replace the reference data: the phone
// code import and the zone table editor.
#include "commands/command_runner.h"
#include "commands/reference_data_commands.h"
#include "gui/main_window.h"

namespace velmora {

void TForm1::N26Click() {
    runCommand(m_prompts, [&] { importPhoneCodeTable(m_state, m_prompts); });
}

void TForm1::N27Click() {
    runCommand(m_prompts, [&] { editZoneTable(m_state, m_prompts, m_windows); });
}

}  // namespace velmora
