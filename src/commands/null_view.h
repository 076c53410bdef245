#pragma once

#include "commands/main_view.h"

namespace velmora {

/// The main view of a run without a window (the CLI, the benchmarks): nothing to show, but
/// the call count a command last set is kept for the caller to print.
class NullView final : public MainView {
public:
    void enterDatabaseOpenState() override {}
    void enterNoDatabaseState() override {}
    void setFilterBarShown(bool) override {}
    void setBindingsState(bool) override {}
    void showBindings() override {}
    void setCallCount(long long count) override { m_callCount = count; }
    void updateScrollRange(bool) override {}
    void showCallTable() override {}

    /// The count of the last setCallCount, 0 before any.
    long long callCount() const { return m_callCount; }

private:
    long long m_callCount = 0;
};

}  // namespace velmora
