#pragma once

#include <cstddef>
#include <string>

#include "commands/null_windows.h"

namespace velmora {

/// The windows of the command line's report: the report preview writes the report as a PDF
/// file, painted as the preview paints it, instead of showing it. Needs a QGuiApplication.
class PdfReportWindows : public NullWindows {
public:
    /// The report goes to `pdfPath`, replacing any file there.
    explicit PdfReportWindows(std::string pdfPath) : m_path(std::move(pdfPath)) {}

    /// Writes the PDF; Error when it cannot be written.
    void reportPreview(const ReportLines& lines, const ReportLabels& labels) override;

    /// The labels of the report written, and its pages; empty before one was written.
    const ReportLabels& labels() const { return m_labels; }
    std::size_t pages() const { return m_pages; }

private:
    std::string m_path;
    ReportLabels m_labels;
    std::size_t m_pages = 0;
};

}  // namespace velmora
