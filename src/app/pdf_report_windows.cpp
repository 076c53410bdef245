/*
 * Paints the report into the PDF file given at construction, throws Error when that fails, and
 * only then keeps its labels and page count.
 */
#include "app/pdf_report_windows.h"

#include "gui/report_painter.h"

namespace velmora {

void PdfReportWindows::reportPreview(const ReportLines& lines, const ReportLabels& labels) {
    const ReportPreviewModel report(lines, labels);
    if (!writeReportPdf(QString::fromStdString(m_path), report)) {
        throw Error("Невозможно создать файл " + m_path + "!");
    }
    m_labels = labels;
    m_pages = report.pageCount();
}

}  // namespace velmora
