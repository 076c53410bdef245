// The main window's commands of "База телефонных звонков".
#include "commands/call_database.h"
#include "commands/command_runner.h"
#include "commands/database_update.h"
#include "gui/main_window.h"

namespace velmora {

// Each command of this menu runs its operation through runCommand with the prompts, passing the
// window as the MainView that the operation reports its changes to.
void TForm1::N2Click() {
    runCommand(m_prompts, [&] { createDatabase(m_state, m_prompts, *this); });
}

void TForm1::N3Click() {
    runCommand(m_prompts, [&] { openDatabase(m_state, m_prompts, *this); });
}

void TForm1::N16Click() {
    runCommand(m_prompts, [&] { updateDatabase(m_state, m_prompts, *this); });
}

void TForm1::N17Click() {
    runCommand(m_prompts, [&] { updateDatabaseFrom(m_state, m_prompts, *this); });
}

// Takes the path as given instead of asking for a file, so the start-up argument opens the table
// the same way a chosen file does.
void TForm1::openTable(const std::string& tablePath) {
    runCommand(m_prompts, [&] { openDatabaseFile(m_state, m_prompts, *this, tablePath); });
}

void TForm1::N4Click() {
    runCommand(m_prompts, [&] { closeDatabase(m_state, *this); });
}

}  // namespace velmora
