/*
 * Plans the pages once when built, then lays out one page per request; at() makes page throw
 * std::out_of_range past the last plan.
 */
#include "output/report_preview_model.h"

namespace velmora {

ReportPreviewModel::ReportPreviewModel(const ReportLines& lines, ReportLabels labels,
                                       ReportPageSize paper)
    : m_lines(lines),
      m_labels(std::move(labels)),
      m_paper(paper),
      m_plans(planReportPages(lines.size(), paper)) {}

ReportPage ReportPreviewModel::page(std::size_t index) const {
    return layoutReportPage(m_plans.at(index), m_lines, m_labels, m_paper);
}

}  // namespace velmora
