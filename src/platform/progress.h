#pragma once

#include <cstddef>
#include <functional>

namespace velmora {

/// Receives the progress of a long walk in percent (0..100), each time the value changes.
using ProgressFn = std::function<void(int percent)>;

/// Turns a walk's position into the percentages it reports: position × 100 / total, passed on
/// only when it changes, so a million rows make 101 reports rather than a million repaints.
class PercentProgress {
public:
    /// `report` may be empty; it must outlive this object.
    PercentProgress(const ProgressFn& report, std::size_t total)
        : m_report(report), m_total(total) {}

    /// The walk is at `position` (0-based) of its total.
    void at(std::size_t position) {
        if (!m_report || m_total == 0) return;
        const int percent = static_cast<int>(position * 100 / m_total);
        if (percent == m_last) return;
        m_last = percent;
        m_report(percent);
    }

private:
    const ProgressFn& m_report;
    std::size_t m_total;
    int m_last = -1;
};

}  // namespace velmora
