// The main window's filter commands ("Дополнительные средства") and its filter bar.
#include "commands/command_runner.h"
#include "commands/filter_bar.h"
#include "gui/main_window.h"

namespace velmora {

void TForm1::N15Click() {
    runCommand(m_prompts, [&] {
        if (m_menu.filterBarShown()) {
            hideFilterBar(m_state, *this);
        } else {
            showFilterBar(m_state, *this);
        }
    });
    // The item ticks itself when chosen; the model decides whether it stays ticked.
    mirrorMenu();
}

}  // namespace velmora
