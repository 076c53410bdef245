#pragma once

namespace velmora {

/// What a command changes in the main window beyond its prompts. The GUI's main window
/// implements it; the CLI ignores most of it.
class MainView {
public:
    virtual ~MainView() = default;
    /// A call database was created or opened: enables the database commands.
    virtual void enterDatabaseOpenState() = 0;
    /// The call database was closed.
    virtual void enterNoDatabaseState() = 0;
    /// Shows "<count> Звонков" in the call count label.
    virtual void setCallCount(long long count) = 0;
    /// Sets the grid's scroll range after a database was opened (true) or closed (false).
    virtual void updateScrollRange(bool databaseOpen) = 0;
    /// The call table was opened, closed or changed: the grid shows it anew.
    virtual void showCallTable() = 0;
};

}  // namespace velmora
