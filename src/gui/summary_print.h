#pragma once

#include <QPrintPreviewDialog>

#include "output/summary_model.h"

class QPagedPaintDevice;

namespace velmora {

/// Paints the summary on a paged device set up as the report's paper (A4 landscape, painted
/// from the paper's corner): the title, the two charts and the table on the first page, the
/// table going on over as many pages as it takes, its titles on each. False when the device
/// cannot be painted on.
bool paintSummary(QPagedPaintDevice& device, const SummaryModel& model);

/// The summary's print preview: the report's preview dialog painting the summary. Modal.
class SummaryPreview : public QPrintPreviewDialog {
    Q_OBJECT

public:
    /// The preview of the summary `model` shows, which must outlive the window.
    explicit SummaryPreview(const SummaryModel& model, QWidget* parent = nullptr);
};

}  // namespace velmora
