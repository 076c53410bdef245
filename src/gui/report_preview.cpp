/*
 * Shows the report in Qt's print preview. Whenever the dialog requests pages, paintReport paints
 * them from the model onto the printer the dialog supplies. mirror sets the window title and that
 * printer's page layout from the model's view.
 */
#include "gui/report_preview.h"

#include <QPrinter>

#include "gui/report_painter.h"

namespace velmora {

ReportPreview::ReportPreview(const ReportLines& lines, const ReportLabels& labels, QWidget* parent)
    : QPrintPreviewDialog(parent), m_model(lines, labels) {
    setObjectName("ReportPreview");
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { paintReport(*printer, m_model); });
    mirror();
}

void ReportPreview::mirror() {
    const ReportPreviewView view = m_model.view();
    setWindowTitle(QString::fromStdString(view.caption));
    setUpReportPrinter(*printer(), view.paper);
}

}  // namespace velmora
