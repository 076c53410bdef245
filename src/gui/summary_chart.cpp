/*
 * Draws the summary bar charts with QPainter. paintBarChart fits a title, a baseline, proportional
 * bars, value texts above the bars and thinned-out labels below them into a given rectangle, all
 * sized from the painter's current font. SummaryCharts is a white widget holding a time chart and
 * a groups chart, which it paints side by side in its two halves. setCharts repaints only when
 * either chart changes.
 */
#include "gui/summary_chart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

void paintBarChart(QPainter& painter, const QRectF& area, const SummaryChart& chart) {
    // save and restore keep the pen and font changes inside this call.
    painter.save();
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), line),
                     Qt::AlignHCenter | Qt::AlignTop, text(chart.title));

    // The plot sits below the title, with margins counted in text lines: half a line on each side,
    // 2.2 lines at the top and 1.4 at the bottom for the labels.
    QRectF plot(area.left() + line * 0.5, area.top() + line * 2.2, area.width() - line,
                area.height() - line * 3.6);
    // With no bars, or an area too small for a plot, only the title and the centred text are
    // drawn.
    if (chart.bars.empty() || plot.width() <= 0 || plot.height() <= 0) {
        painter.drawText(plot, Qt::AlignCenter, QStringLiteral("Нет звонков"));
        painter.restore();
        return;
    }
    double highest = 0;
    for (const SummaryBar& bar : chart.bars) highest = std::max(highest, bar.value);
    // When every value is zero or below, the divisor becomes 1, so positive bars are never divided
    // by zero.
    if (highest <= 0) highest = 1;

    double widest = 0;
    for (const SummaryBar& bar : chart.bars) {
        widest = std::max(widest, metrics.horizontalAdvance(text(bar.label)));
    }
    // The plot leaves room at either end for half a label, so that the first and the last
    // label are written whole under their bars.
    const double bars = static_cast<double>(chart.bars.size());
    // Example: labels 60 wide, a plot 400 wide and 10 bars give slots of 40, so each end moves in
    // by (60 − 40) / 2 = 10. The inset is never negative and is at most a quarter of the plot
    // width.
    const double inset = std::clamp((widest - plot.width() / bars) / 2, 0.0, plot.width() / 4);
    plot.adjust(inset, 0, -inset, 0);
    const double slot = plot.width() / bars;
    // Bars fill 70% of their slot and are at least 1 unit wide.
    const double barWidth = std::max(1.0, slot * 0.7);
    // Every n-th label is written, so that neighbouring labels do not overlap.
    const std::size_t labelEvery =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil((widest + line) / slot)));

    // The values over the bars in a smaller font where a full-size one would not fit.
    const QFont labelFont = painter.font();
    QFont valueFont = labelFont;
    double widestValue = 0;
    for (const SummaryBar& bar : chart.bars) {
        widestValue = std::max(widestValue, metrics.horizontalAdvance(text(bar.valueText)));
    }
    const double gap = line * 0.3;  // between neighbouring values
    // Example: values 50 wide, a gap of 6 and a slot of 40 scale the font by 0.9 × 40 / 56 ≈ 0.64;
    // a smaller ratio stops at 0.6. A font with no point size, one set in pixels, is left
    // unchanged.
    if (widestValue + gap > slot && valueFont.pointSizeF() > 0) {
        valueFont.setPointSizeF(valueFont.pointSizeF() *
                                std::max(0.6, 0.9 * slot / (widestValue + gap)));
    }
    const QFontMetricsF valueMetrics(valueFont);

    painter.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.right(), plot.bottom()));
    for (std::size_t i = 0; i < chart.bars.size(); ++i) {
        const SummaryBar& bar = chart.bars[i];
        // Heights are scaled to the tallest bar, which fills the whole plot height.
        const double height = plot.height() * bar.value / highest;
        const double left = plot.left() + slot * static_cast<double>(i) + (slot - barWidth) / 2;
        const QRectF rect(left, plot.bottom() - height, barWidth, height);
        painter.fillRect(rect, QColor(70, 110, 170));
        // The value cell is three slots wide and centred on this bar's slot, so a value may run
        // past its own slot. Its vertical place is set when it is drawn.
        const QRectF cell(plot.left() + slot * static_cast<double>(i) - slot, 0, slot * 3, line);
        const QString value = text(bar.valueText);
        // A value is written only when it fits its slot with the gap in the chosen font, and never
        // over a bar whose value is zero or below.
        if (slot >= valueMetrics.horizontalAdvance(value) + gap && bar.value > 0) {
            painter.setFont(valueFont);
            painter.drawText(cell.translated(0, rect.top() - valueMetrics.height()),
                             Qt::AlignHCenter, value);
            painter.setFont(labelFont);
        }
        // Example: labels 60 wide, a line of 14 and a slot of 25 give labelEvery = ceil(74 / 25) =
        // 3. Bars 0, 3, 6 and so on are labelled, each in a box 75 wide centred under its bar and
        // elided beyond that.
        if (i % labelEvery == 0) {
            const double width = std::max(slot * static_cast<double>(labelEvery), widest);
            const QRectF label(plot.left() + slot * (static_cast<double>(i) + 0.5) - width / 2,
                               plot.bottom() + line * 0.2, width, line);
            painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop,
                             metrics.elidedText(text(bar.label), Qt::ElideRight, width));
        }
    }
    painter.restore();
}

SummaryCharts::SummaryCharts(QWidget* parent) : QWidget(parent) {
    setObjectName("SummaryChart1");
    setMinimumHeight(220);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void SummaryCharts::setCharts(const SummaryChart& time, const SummaryChart& groups) {
    // Equal charts skip update, so setting the same data again does not repaint.
    if (time == m_time && groups == m_groups) return;
    m_time = time;
    m_groups = groups;
    update();
}

void SummaryCharts::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An 8-unit margin runs all round, with 8 more on each side of the middle between the two
    // charts.
    const QRectF all = QRectF(rect()).adjusted(8, 8, -8, -8);
    const double half = all.width() / 2;
    paintBarChart(painter, QRectF(all.left(), all.top(), half - 8, all.height()), m_time);
    paintBarChart(painter, QRectF(all.left() + half + 8, all.top(), half - 8, all.height()),
                  m_groups);
}

}  // namespace velmora
