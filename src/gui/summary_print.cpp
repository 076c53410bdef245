/*
 * Lays the summary out on a paged device in millimetres and turns every measure into device dots
 * with one factor taken from the device's vertical logical resolution. paintSummary opens a
 * painter on the device and hands it to SummaryPages. SummaryPages draws the caption, the status
 * line and the two bar charts side by side, then the table row by row. It starts a new page, with
 * the column titles repeated, whenever the next row would cross the bottom margin. SummaryPreview
 * sends the dialog's paint requests to the same function, so preview and print share one layout.
 */
#include "gui/summary_print.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include "gui/report_painter.h"
#include "gui/summary_chart.h"

namespace velmora {
namespace {

// Dividing dots per inch by this gives dots per millimetre, for example 600 dpi / 25.4 ≈ 23.6 dots
// per millimetre.
constexpr double kMillimetresPerInch = 25.4;
// Millimetres on the page.
constexpr double kChartsHeight = 75;
constexpr double kRowHeight = 5.5;
// The five widths add up to 95 + 30 + 40 + 45 + 45 = 255 mm of table. Column 0 is drawn
// left-aligned and the others right-aligned.
constexpr double kColumnWidths[kSummaryTableColumns] = {95, 30, 40, 45, 45};

class SummaryPages {
public:
    SummaryPages(QPainter& painter, QPagedPaintDevice& device, const ReportPageSize& paper)
        : m_painter(painter),
          m_device(device),
          m_paper(paper),
          m_dots(device.logicalDpiY() / kMillimetresPerInch) {}

    void paint(const SummaryModel& model) {
        const SummaryView& view = model.view();
        // y is the top of the next free line, in millimetres from the paper's top edge.
        double y = m_paper.marginTop;
        QFont title("Arial");
        title.setPointSizeF(14);
        title.setBold(true);
        m_painter.setFont(title);
        drawText(QString::fromStdString(view.caption + ": " + view.headers[0]), m_paper.marginLeft,
                 y, width(), 8, Qt::AlignLeft);
        y += 8;
        setBodyFont(false);
        drawText(QString::fromStdString(view.status), m_paper.marginLeft, y, width(), kRowHeight,
                 Qt::AlignLeft);
        y += kRowHeight + 2;
        // Each chart gets half the printable width less 4 mm, so an 8 mm gap separates them.
        const double half = width() / 2;
        paintBarChart(m_painter, box(m_paper.marginLeft, y, half - 4, kChartsHeight),
                      view.timeChart);
        paintBarChart(m_painter, box(m_paper.marginLeft + half + 4, y, half - 4, kChartsHeight),
                      view.groupChart);
        y += kChartsHeight + 4;

        // The titles are bold and ruled. paintRow returns the y just below the row it drew, which
        // becomes the next row's top.
        y = paintRow(view.headers, y, true);
        for (std::size_t r = 0; r < view.rowCount; ++r) {
            // The page break is tested before each data row: if its bottom would pass height −
            // marginBottom, a new page begins and the titles are drawn again at the top margin.
            if (y + kRowHeight > m_paper.height - m_paper.marginBottom) {
                m_device.newPage();
                y = paintRow(view.headers, m_paper.marginTop, true);
            }
            // Only the last row is painted bold with a rule under it.
            y = paintRow(model.row(r), y, r + 1 == view.rowCount);
        }
    }

private:
    double width() const { return m_paper.width - m_paper.marginLeft - m_paper.marginRight; }
    // This is the single millimetre-to-device conversion. Coordinates count from the paper's
    // corner, so the margins are added by the callers.
    QRectF box(double x, double y, double w, double h) const {
        return {x * m_dots, y * m_dots, w * m_dots, h * m_dots};
    }
    void setBodyFont(bool bold) {
        QFont body("Arial");
        body.setPointSizeF(10);
        body.setBold(bold);
        m_painter.setFont(body);
    }
    void drawText(const QString& s, double x, double y, double w, double h, Qt::Alignment align) {
        // Vertical centring is always added to the caller's horizontal alignment, so text sits in
        // the middle of its row height.
        m_painter.drawText(box(x, y, w, h), static_cast<int>(align | Qt::AlignVCenter), s);
    }
    // A line of the table; `bold` for the titles and the totals, which a rule sets off.
    double paintRow(const SummaryRow& row, double y, bool bold) {
        setBodyFont(bold);
        double x = m_paper.marginLeft;
        for (std::size_t c = 0; c < kSummaryTableColumns; ++c) {
            // A 1 mm inset on each side: a 30 mm column draws its text in 28 mm starting 1 mm in.
            drawText(QString::fromStdString(row[c]), x + 1, y, kColumnWidths[c] - 2, kRowHeight,
                     c == 0 ? Qt::AlignLeft : Qt::AlignRight);
            x += kColumnWidths[c];
        }
        if (bold) {
            // The rule runs from the left margin to x, which after the loop is the right edge of
            // the last column, 255 mm further right.
            m_painter.drawLine(QPointF(m_paper.marginLeft * m_dots, (y + kRowHeight) * m_dots),
                               QPointF(x * m_dots, (y + kRowHeight) * m_dots));
        }
        return y + kRowHeight;
    }

    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    ReportPageSize m_paper;
    double m_dots;
};

}  // namespace

bool paintSummary(QPagedPaintDevice& device, const SummaryModel& model) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    SummaryPages pages(painter, device, ReportPageSize{});
    pages.paint(model);
    // end() decides the result, so a device that fails while finishing the pages also reports
    // false.
    return painter.end();
}

SummaryPreview::SummaryPreview(const SummaryModel& model, QWidget* parent)
    : QPrintPreviewDialog(parent) {
    setObjectName("SummaryPreview");
    setWindowTitle(QString::fromStdString(model.view().caption));
    setUpReportPrinter(*printer(), ReportPageSize{});
    // The model is captured by reference and read on every paint request, so each repaint shows
    // its current view.
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [&model](QPrinter* printer) { paintSummary(*printer, model); });
}

}  // namespace velmora
