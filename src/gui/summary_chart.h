#pragma once

#include <QRectF>
#include <QWidget>

#include "output/summary_model.h"

class QPainter;

namespace velmora {

/// Paints a bar chart in `area`: its title on top, the bars scaled to the highest, each with
/// its value text over it (where it fits) and labelled under it (labels thinned out where they
/// would overlap). The window, the preview and the printer all paint through it; sizes follow the
/// painter's font.
void paintBarChart(QPainter& painter, const QRectF& area, const SummaryChart& chart);

/// The summary window's charts (SummaryChart1): the calls per day or hour on the left, the
/// first groups on the right.
class SummaryCharts : public QWidget {
    Q_OBJECT

public:
    explicit SummaryCharts(QWidget* parent = nullptr);

    /// Shows these charts.
    void setCharts(const SummaryChart& time, const SummaryChart& groups);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SummaryChart m_time;
    SummaryChart m_groups;
};

}  // namespace velmora
