#pragma once

#include <QMainWindow>
#include <memory>

#include "commands/app_state.h"
#include "commands/main_view.h"
#include "commands/startup.h"

class QAction;
class QLabel;
class QProgressBar;
class QScrollArea;
class QTableView;

namespace velmora {

class CallGridModel;

/// The main window: the call grid, the filter bar, the status row and every command's menu
/// item. Owns the shared application state for the whole run.
class TForm1 : public QMainWindow, public MainView {
    Q_OBJECT
public:
    /// Builds the window and runs the start-up sequence. Prompts default to Qt dialogs over
    /// this window; tests pass their own.
    TForm1(const SettingsStore& settings, const SystemFormats& formats, Prompts* prompts = nullptr,
           QWidget* parent = nullptr);
    ~TForm1() override;

    AppState& state() { return m_state; }
    Prompts& prompts() { return *m_prompts; }
    StartupOutcome startupOutcome() const { return m_startupOutcome; }
    /// The menu item (or submenu head) with the given control name, e.g. "N16".
    QAction* action(const char* name) const;

    /// Command states: a call database was created or opened.
    void enterDatabaseOpenState() override;
    /// Command states: the call database was closed.
    void enterNoDatabaseState() override;
    /// Command states: the filter bar is shown or hidden.
    void setFilterBarShown(bool shown);
    /// Command states: a binding was made, or removed with `anyBound` left.
    void setBindingsState(bool anyBound);
    /// Sets the call count label to "<count> Звонков".
    void setCallCount(long long count) override;
    /// Sets the scroll range of the grid after a database was opened or closed.
    void updateScrollRange(bool databaseOpen) override;
    /// The grid shows the call table anew.
    void showCallTable() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void N2Click();
    void N3Click();
    void N4Click();
    void N7Click();
    void N9Click();
    void N13Click();
    void N15Click();

private:
    void buildMenu();
    void buildCentralArea();
    void enable(std::initializer_list<const char*> names, bool on);
    void keepColumnWidthsInLimits(int column, int oldWidth, int newWidth);
    void FormClose();

    AppState m_state;
    std::unique_ptr<Prompts> m_ownPrompts;
    Prompts* m_prompts = nullptr;
    StartupOutcome m_startupOutcome = StartupOutcome::Complete;
    QScrollArea* m_scrollBox = nullptr;
    QWidget* m_panel1 = nullptr;
    QTableView* m_grid = nullptr;
    CallGridModel* m_gridModel = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_label2 = nullptr;
};

}  // namespace velmora
