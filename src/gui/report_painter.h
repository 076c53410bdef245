#pragma once

#include <QPageLayout>
#include <QString>

#include "output/report_preview_model.h"

class QPagedPaintDevice;
class QPrinter;

namespace velmora {

/// The page the report is laid out for: its paper (A4 landscape by default) with the
/// margins of its layout.
QPageLayout reportPageLayout(const ReportPageSize& paper);

/// Sets a printer to the report's paper, painting from the paper's corner (full page), as
/// the preview and the print dialog use it.
void setUpReportPrinter(QPrinter& printer, const ReportPageSize& paper);

/// Paints every page of the report on a paged device: the preview's printer, a real printer
/// or a PDF writer, all through this one function. The device's paint area must start at the
/// paper's corner (a full-page printer, a PDF writer without margins); positions are the
/// layout's millimetres, fonts Arial at the layout's sizes, or the installed face that
/// stands in for Arial. False when the device cannot be painted on (a file that cannot be
/// written).
bool paintReport(QPagedPaintDevice& device, const ReportPreviewModel& report);

/// Writes the report as a PDF file at `path` (painted by paintReport), replacing any file
/// there. Returns false when the file cannot be written. Needs a QGuiApplication.
bool writeReportPdf(const QString& path, const ReportPreviewModel& report);

}  // namespace velmora
