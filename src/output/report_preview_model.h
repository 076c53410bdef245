#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "output/report_layout.h"

namespace velmora {

/// What the report's print preview shows.
struct ReportPreviewView {
    std::string caption;  ///< the window's title (UTF-8)
    std::size_t pages = 0;
    ReportPageSize paper;
    friend bool operator==(const ReportPreviewView&, const ReportPreviewView&) = default;
};

/// The report's print preview without its window: the pages of the report over a list of
/// call lines, laid out one at a time as they are painted, for the screen, the printer or a
/// PDF alike. The navigation, zoom and print buttons are the preview component's own.
class ReportPreviewModel {
public:
    /// The title of the preview window, the report's title.
    static constexpr const char* kCaption = "Предварительный просмотр отчета";

    /// The report of `lines` (which must outlive the model) with these labels on `paper`.
    ReportPreviewModel(const ReportLines& lines, ReportLabels labels, ReportPageSize paper = {});

    /// What the window shows.
    ReportPreviewView view() const { return {kCaption, m_plans.size(), m_paper}; }
    const ReportPageSize& paper() const { return m_paper; }
    /// How many pages the report has: at least one.
    std::size_t pageCount() const { return m_plans.size(); }
    /// Page `index` (0-based), laid out now.
    ReportPage page(std::size_t index) const;

private:
    const ReportLines& m_lines;
    ReportLabels m_labels;
    ReportPageSize m_paper;
    std::vector<ReportPagePlan> m_plans;
};

}  // namespace velmora
