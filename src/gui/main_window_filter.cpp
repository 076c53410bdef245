// The main window's filter commands ("Дополнительные средства") and its filter bar.
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include "commands/command_runner.h"
#include "commands/filter_bar.h"
#include "commands/filter_dialogs.h"
#include "commands/filter_files.h"
#include "gui/filter_bar_panel.h"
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

void TForm1::N18Click() {
    runCommand(m_prompts, [&] { saveFilterParameters(m_state, m_prompts); });
}

void TForm1::N19Click() {
    runCommand(m_prompts, [&] { loadFilterParameters(m_state, *this, m_prompts); });
    mirrorFilterBar();
}

void TForm1::ComboBoxSelect(int list, int item) {
    runCommand(m_prompts, [&] {
        pickFilterListItem(m_state, *this, m_prompts, m_windows, list, item, m_filterWait);
    });
    mirrorFilterBar();
}

void TForm1::DBGridEh1ColWidthsChanged() {
    std::array<int, kGridColumns> widths{};
    for (int c = 0; c < kGridColumns; ++c)
        widths[static_cast<std::size_t>(c)] = m_grid->columnWidth(c);
    // The grid has no indicator column and its lines lie inside its columns: each list stands
    // exactly over its column, wherever the grid's first column now is.
    const int firstLeft = m_grid->viewport()->mapTo(m_panel1->parentWidget(), QPoint(0, 0)).x() -
                          m_panel1->x() - m_grid->horizontalHeader()->offset();
    m_panel1->place(alignLists(storedColumnWidths(widths), {firstLeft, 0, 0}));
}

}  // namespace velmora
