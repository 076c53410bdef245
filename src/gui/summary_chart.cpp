#include "gui/summary_chart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

QString valueText(double value) {
    return std::abs(value - std::round(value)) < 1e-9 ? QString::number(std::llround(value))
                                                      : QString::number(value, 'f', 2);
}

}  // namespace

void paintBarChart(QPainter& painter, const QRectF& area, const SummaryChart& chart) {
    painter.save();
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), line),
                     Qt::AlignHCenter | Qt::AlignTop, text(chart.title));

    const QRectF plot(area.left() + line * 0.5, area.top() + line * 2.2, area.width() - line,
                      area.height() - line * 3.6);
    if (chart.bars.empty() || plot.width() <= 0 || plot.height() <= 0) {
        painter.drawText(plot, Qt::AlignCenter, QStringLiteral("Нет звонков"));
        painter.restore();
        return;
    }
    double highest = 0;
    for (const SummaryBar& bar : chart.bars) highest = std::max(highest, bar.value);
    if (highest <= 0) highest = 1;

    const double slot = plot.width() / static_cast<double>(chart.bars.size());
    const double barWidth = std::max(1.0, slot * 0.7);
    // Every n-th label is written, so that neighbouring labels do not overlap.
    double widest = 0;
    for (const SummaryBar& bar : chart.bars) {
        widest = std::max(widest, metrics.horizontalAdvance(text(bar.label)));
    }
    const std::size_t labelEvery =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil((widest + line) / slot)));

    painter.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.right(), plot.bottom()));
    for (std::size_t i = 0; i < chart.bars.size(); ++i) {
        const SummaryBar& bar = chart.bars[i];
        const double height = plot.height() * bar.value / highest;
        const double left = plot.left() + slot * static_cast<double>(i) + (slot - barWidth) / 2;
        const QRectF rect(left, plot.bottom() - height, barWidth, height);
        painter.fillRect(rect, QColor(70, 110, 170));
        const QRectF cell(plot.left() + slot * static_cast<double>(i) - slot, 0, slot * 3, line);
        if (slot >= metrics.horizontalAdvance(valueText(bar.value)) && bar.value > 0) {
            painter.drawText(cell.translated(0, rect.top() - line), Qt::AlignHCenter,
                             valueText(bar.value));
        }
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
    if (time == m_time && groups == m_groups) return;
    m_time = time;
    m_groups = groups;
    update();
}

void SummaryCharts::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF all = QRectF(rect()).adjusted(8, 8, -8, -8);
    const double half = all.width() / 2;
    paintBarChart(painter, QRectF(all.left(), all.top(), half - 8, all.height()), m_time);
    paintBarChart(painter, QRectF(all.left() + half + 8, all.top(), half - 8, all.height()),
                  m_groups);
}

}  // namespace velmora
