#pragma once

#include <QMainWindow>
#include <array>
#include <optional>

#include "commands/app_state.h"
#include "commands/apply_filter.h"
#include "commands/main_menu.h"
#include "commands/main_view.h"
#include "commands/startup.h"
#include "commands/windows.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "substitution/grid_columns.h"

class QAction;
class QLabel;
class QProgressBar;
class QScrollArea;
class QScrollBar;
class QTableView;

namespace velmora {

class CallGridModel;
class FilterBarPanel;

/// The main window: the call grid, the filter bar, the status row and every command's menu
/// item. Owns the shared application state for the whole run. Its command states are a
/// MainMenuModel that the menu mirrors; each subsystem's menu handlers live in a source file
/// of their own (main_window_<subsystem>.cpp).
class TForm1 : public QMainWindow, public MainView {
    Q_OBJECT
public:
    /// Builds the window and runs the start-up sequence. Messages go through `prompts`, modal
    /// windows open through `windows`; both must outlive the window.
    TForm1(const SettingsStore& settings, const SystemFormats& formats, Prompts& prompts,
           Windows& windows, QWidget* parent = nullptr);
    ~TForm1() override;

    AppState& state() { return m_state; }
    StartupOutcome startupOutcome() const { return m_startupOutcome; }
    /// The menu item (or submenu head) with the given control name, e.g. "N16".
    QAction* action(const char* name) const;
    /// The progress bar of the status row, for the prompts that move it.
    QProgressBar* progressBar() const { return m_progressBar; }
    /// Opens the call table at `tablePath` (a full path) as "Открыть..." does once its file is
    /// chosen: `velmora TABLE` at start-up.
    void openTable(const std::string& tablePath);
    /// Replaces the one-second pause of the range dialog's OK (tests need not wait).
    void setFilterWait(FilterWait wait) { m_filterWait = std::move(wait); }

    // MainView: each change goes to the menu model, then the window mirrors it.
    void enterDatabaseOpenState() override;
    void enterNoDatabaseState() override;
    void setFilterBarShown(bool shown) override;
    void setBindingsState(bool anyBound) override;
    void showBindings() override;
    void setCallCount(long long count) override;
    void updateScrollRange(bool databaseOpen) override;
    void showCallTable() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // main_window.cpp
    void N7Click();

    // main_window_database.cpp
    void N2Click();
    void N3Click();
    void N16Click();
    void N17Click();
    void N4Click();

    // main_window_templates.cpp
    void N9Click();
    void N13Click();

    // main_window_filter.cpp
    void N15Click();
    void N18Click();
    void N19Click();
    /// ComboBox1Select ... ComboBox12Select: item `item` of list `list` (0 = ComboBox1).
    void ComboBoxSelect(int list, int item);
    /// The grid's column widths changed: the filter bar's lists follow them.
    void DBGridEh1ColWidthsChanged();

    // main_window_substitution.cpp
    void N6Click();
    void N10Click();
    void N12Click();
    void N11Click();

    // main_window_reference_data.cpp
    void N26Click();
    void N27Click();

    // main_window_tariff.cpp
    void N29Click();
    void N28Click();
    void N25Click();
    void N30Click();

    // main_window_output.cpp
    void N21Click();
    void N31Click();
    void CSV1Click();

private:
    void buildMenu();
    void buildCentralArea();
    /// Sets every menu item and the filter bar as the menu model says.
    void mirrorMenu();
    /// The filter bar's lists show the bar model.
    void mirrorFilterBar();
    void keepColumnWidthsInLimits(int column, int oldWidth, int newWidth);
    /// The grid's vertical scroll bar, kept beside the scroll box so that it stays in view
    /// when the grid is scrolled sideways.
    QWidget* buildGridScrollBar(QWidget* parent);
    /// Lines the grid's scroll bar up with the grid's rows, below the filter bar and titles.
    void alignGridScrollBar();
    /// Sets the scroll box's width from the scroll range: the range holds the grid with its
    /// vertical scroll bar, which stands outside the scroll box while it is shown.
    void applyScrollRange();
    void FormClose();

    AppState m_state;
    Prompts& m_prompts;
    Windows& m_windows;
    MainMenuModel m_menu;
    StartupOutcome m_startupOutcome = StartupOutcome::Complete;
    /// The grid's columns as last shown: what the bindings laid out.
    std::array<GridColumnState, kCallColumns.size()> m_columns{};
    /// Whether the scroll range was last set for an open database; unset before the first.
    std::optional<bool> m_scrollRangeOpen;
    FilterWait m_filterWait = waitOneSecond;
    QScrollArea* m_scrollBox = nullptr;
    FilterBarPanel* m_panel1 = nullptr;
    QTableView* m_grid = nullptr;
    QWidget* m_gridScrollColumn = nullptr;
    QScrollBar* m_gridScrollBar = nullptr;
    /// The scroll box's horizontal range in pixels.
    int m_scrollRange = 921;
    CallGridModel* m_gridModel = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_label2 = nullptr;
};

}  // namespace velmora
