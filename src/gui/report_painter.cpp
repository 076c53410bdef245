/*
 * Paints report pages, laid out in millimetres, onto any paged Qt device. paintReport opens a
 * QPainter on the device, starts a new page before every page but the first, and hands each page
 * to PagePainter. PagePainter scales millimetres to device dots by the device's logical DPI, then
 * draws the page's rules and after them its texts. reportPageLayout turns the report's paper size
 * and margins into a QPageLayout. setUpReportPrinter gives that layout to a printer in full-page
 * mode, and writeReportPdf gives it, margins removed, to a 600 dpi PDF writer.
 */
#include "gui/report_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <mutex>

namespace velmora {
namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kRuleWidth = 0.2;  // millimetres

// Builds the QString from the view's bytes and its explicit length, so the text does not need to
// end in a null byte.
QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Where Arial is not installed, fontconfig's metric twin (Liberation Sans) or a face with
// Cyrillic letters takes its place, so the report keeps its widths and its language.
QFont reportFont(const ReportFont& font) {
    // The substitution table is global to the process; call_once installs it only once, even when
    // several threads paint.
    static std::once_flag substituted;
    std::call_once(substituted, [] {
        QFont::insertSubstitutions("Arial", {"Liberation Sans", "DejaVu Sans"});
    });
    // Only the family, a point size and a sans-serif hint are set; weight and style keep QFont's
    // defaults.
    QFont f(text(font.family));
    f.setPointSizeF(font.pointSize);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

Qt::Alignment alignmentOf(TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return Qt::AlignLeft;
        case TextAlign::Center:
            return Qt::AlignHCenter;
        case TextAlign::Right:
            return Qt::AlignRight;
    }
    // Reached only when align holds a value outside the three enumerators.
    return Qt::AlignLeft;
}

class PagePainter {
public:
    // Dots per millimetre on each axis. At 600 dpi this is 600 / 25.4 ≈ 23.6, so a position of 10
    // mm lands at about 236 dots.
    PagePainter(QPainter& painter, const QPagedPaintDevice& device)
        : m_painter(painter),
          m_device(device),
          m_dotsX(device.logicalDpiX() / kMillimetresPerInch),
          m_dotsY(device.logicalDpiY() / kMillimetresPerInch) {}

    void paint(const ReportPage& page) {
        QPen pen(Qt::black);
        // The rule width uses the vertical scale: 0.2 mm at 600 dpi is about 4.7 dots.
        pen.setWidthF(kRuleWidth * m_dotsY);
        m_painter.setPen(pen);
        // Rules are horizontal lines from x1 to x2 at height y. They are drawn before the texts,
        // so text lies on top of them.
        for (const ReportRule& rule : page.rules) {
            m_painter.drawLine(QPointF(rule.x1 * m_dotsX, rule.y * m_dotsY),
                               QPointF(rule.x2 * m_dotsX, rule.y * m_dotsY));
        }
        for (const ReportText& t : page.texts) paintText(t);
    }

private:
    void paintText(const ReportText& t) {
        const QFont font = reportFont(t.font);
        const QString s = text(t.text);
        m_painter.setFont(font);
        m_painter.setLayoutDirection(t.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        const double top = t.top * m_dotsY;
        const double height = t.height * m_dotsY;
        // TextDontClip keeps the rectangle from cutting the text; the fixed-width case below sets
        // its own clip instead.
        const int flags = static_cast<int>(alignmentOf(t.align)) | Qt::AlignTop |
                          Qt::TextSingleLine | Qt::TextDontClip;
        if (t.width > 0) {
            // A fixed box: aligned in it and cut at its edges.
            const QRectF box(t.x * m_dotsX, top, t.width * m_dotsX, height);
            // save and restore keep this clip from carrying over to the next text.
            m_painter.save();
            m_painter.setClipRect(box);
            m_painter.drawText(box, flags, s);
            m_painter.restore();
            return;
        }
        // A text that sizes itself keeps its anchor: its left edge, centre or right edge.
        const double width = QFontMetricsF(font, &m_device).horizontalAdvance(s);
        double left = t.x * m_dotsX;
        if (t.align == TextAlign::Center) left -= width / 2;
        if (t.align == TextAlign::Right) left -= width;
        m_painter.drawText(QRectF(left, top, width, height), flags, s);
    }

    QPainter& m_painter;
    const QPagedPaintDevice& m_device;
    double m_dotsX;
    double m_dotsY;
};

}  // namespace

QPageLayout reportPageLayout(const ReportPageSize& paper) {
    // The page size is always given portrait, shorter side first, with the orientation set
    // separately. A 297 × 210 paper becomes a 210 × 297 page marked Landscape.
    const bool landscape = paper.width > paper.height;
    const QSizeF portrait =
        landscape ? QSizeF(paper.height, paper.width) : QSizeF(paper.width, paper.height);
    return QPageLayout(
        QPageSize(portrait, QPageSize::Millimeter),
        landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(paper.marginLeft, paper.marginTop, paper.marginRight, paper.marginBottom),
        QPageLayout::Millimeter);
}

void setUpReportPrinter(QPrinter& printer, const ReportPageSize& paper) {
    printer.setPageLayout(reportPageLayout(paper));
    // Full page puts the painter's origin at the paper's corner, not inside the printer's margins,
    // which matches the layout's absolute positions.
    printer.setFullPage(true);
}

bool paintReport(QPagedPaintDevice& device, const ReportPreviewModel& report) {
    QPainter painter;
    // begin fails when the device cannot be painted on, such as a PDF path that cannot be opened;
    // nothing is drawn then.
    if (!painter.begin(&device)) return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PagePainter pages(painter, device);
    for (std::size_t i = 0; i < report.pageCount(); ++i) {
        // newPage comes before each page after the first, because begin already supplies the first
        // page.
        if (i > 0) device.newPage();
        pages.paint(report.page(i));
    }
    // The result of end is returned, so a failure while finishing the device also gives false.
    return painter.end();
}

bool writeReportPdf(const QString& path, const ReportPreviewModel& report) {
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("Velmora"));
    writer.setTitle(QString::fromUtf8(ReportPreviewModel::kCaption));
    // 600 dots per inch sets the PDF's coordinate scale. PagePainter reads it back through
    // logicalDpiX and logicalDpiY.
    writer.setResolution(600);
    // No margins: the layout's positions count from the paper's corner.
    QPageLayout layout = reportPageLayout(report.paper());
    layout.setMargins(QMarginsF());
    // If the writer refuses the layout, && skips paintReport and false is returned without
    // painting.
    return writer.setPageLayout(layout) && paintReport(writer, report);
}

}  // namespace velmora
