// The main window's commands of "Отчет": the report preview, the summary and the CSV export.
#include "commands/command_runner.h"
#include "commands/output_commands.h"
#include "commands/summary_commands.h"
#include "gui/main_window.h"

namespace velmora {

void TForm1::N21Click() {
    runCommand(m_prompts, [&] { previewReport(m_state, m_windows, today(), timeNow()); });
}

void TForm1::N31Click() {
    runCommand(m_prompts, [&] { showSummary(m_state, *this, m_prompts, m_windows); });
    // A drill-down may have shown the bar and moved its lists.
    mirrorMenu();
    mirrorFilterBar();
}

void TForm1::CSV1Click() {
    runCommand(m_prompts, [&] { exportCallsToCsv(m_state, m_prompts); });
}

}  // namespace velmora
