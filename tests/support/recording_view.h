#pragma once

#include <optional>

#include "commands/main_view.h"

namespace velmora::test {

/// A MainView double that records what the commands did to the main window.
class RecordingView : public MainView {
public:
    void enterDatabaseOpenState() override { databaseOpen = true; }
    void enterNoDatabaseState() override {
        databaseOpen = false;
        filterBarShown = false;
    }
    void setFilterBarShown(bool shown) override { filterBarShown = shown; }
    void setBindingsState(bool anyBound) override { bindings = anyBound; }
    void showBindings() override { ++bindingsShown; }
    void setCallCount(long long n) override { count = n; }
    void updateScrollRange(bool open) override { scrollRangeOpen = open; }
    void showCallTable() override { ++shown; }

    bool databaseOpen = false;
    bool filterBarShown = false;
    std::optional<bool> bindings;
    /// How many times the grid was told to show the bindings anew.
    int bindingsShown = 0;
    long long count = -1;
    std::optional<bool> scrollRangeOpen;
    /// How many times the grid was told to show the table anew.
    int shown = 0;
};

}  // namespace velmora::test
