#pragma once

#include <QDialog>
#include <functional>

#include "output/summary_model.h"
#include "platform/prompts.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace velmora {

class SummaryCharts;
class SummaryTableModel;

/// Opens the print preview of the summary a model shows.
using SummaryPreviewFn = std::function<void(const SummaryModel& model)>;

/// The summary window "Сводка" over its SummaryModel: the column to group by (ComboBox1),
/// the time chart's span (ComboBox2), the table (StringGrid1: a click on a title sorts, a
/// double click on a row drills down), the charts (SummaryChart1), "Экспорт в CSV..."
/// (Button1), "Печать..." (Button2) and "Закрыть" (Button3).
class SummaryWindow : public QDialog {
    Q_OBJECT

public:
    /// Events go to `model`; errors to `prompts`; "Печать..." calls `preview`.
    SummaryWindow(SummaryModel& model, Prompts& prompts, SummaryPreviewFn preview,
                  QWidget* parent = nullptr);

private:
    void forward(const std::function<void()>& event);
    void mirror();
    void fitFigureColumns();

    SummaryModel& m_model;
    Prompts& m_prompts;
    SummaryPreviewFn m_preview;
    bool m_mirroring = false;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    SummaryTableModel* m_table = nullptr;
    QTableView* StringGrid1 = nullptr;
    SummaryCharts* SummaryChart1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
};

}  // namespace velmora
