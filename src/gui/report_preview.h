#pragma once

#include <QPrintPreviewDialog>

#include "output/report_preview_model.h"

namespace velmora {

/// The report's print preview "Предварительный просмотр отчета" over its ReportPreviewModel:
/// the pages as paintReport paints them on the preview's printer, A4 landscape, with the
/// preview's own page navigation, zoom and print buttons. Printing paints the same pages on
/// the chosen printer. Modal.
class ReportPreview : public QPrintPreviewDialog {
    Q_OBJECT

public:
    /// The report of `lines` (which must outlive the window) with these labels.
    ReportPreview(const ReportLines& lines, const ReportLabels& labels, QWidget* parent = nullptr);

    const ReportPreviewModel& model() const { return m_model; }

private:
    void mirror();

    ReportPreviewModel m_model;
};

}  // namespace velmora
