#pragma once

namespace velmora {

/// What a command changes in the main window beyond its prompts. The GUI's main window
/// implements it; a run without a window uses NullView.
class MainView {
public:
    virtual ~MainView() = default;
    /// A call database was created or opened: enables the database commands.
    virtual void enterDatabaseOpenState() = 0;
    /// The call database was closed; the filter bar goes with it.
    virtual void enterNoDatabaseState() = 0;
    /// Shows or hides the filter bar, with the command states that go with it.
    virtual void setFilterBarShown(bool shown) = 0;
    /// A binding was made, or one was removed and `anyBound` says whether others are left.
    virtual void setBindingsState(bool anyBound) = 0;
    /// The bindings changed: each slot shows its substituted column in place of its source
    /// column while bound, and the substituted texts are shown anew.
    virtual void showBindings() = 0;
    /// Shows "<count> Звонков" in the call count label.
    virtual void setCallCount(long long count) = 0;
    /// Sets the grid's scroll range after a database was opened (true) or closed (false).
    virtual void updateScrollRange(bool databaseOpen) = 0;
    /// The call table was opened, closed or changed: the grid shows it anew.
    virtual void showCallTable() = 0;
};

}  // namespace velmora
