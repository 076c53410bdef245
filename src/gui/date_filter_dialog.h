#pragma once

#include <array>

#include "filter/date_filter_model.h"
#include "gui/filter_dialog.h"

class QCheckBox;
class QGroupBox;

namespace velmora {

/// The date filter dialog "Параметры фильтрации даты" over its DateFilterModel: the bounds
/// as day, month and year fields and the weekdays to leave out.
class TForm3 : public FilterDialog {
    Q_OBJECT

public:
    /// `model` and `settle` must outlive the dialog.
    TForm3(DateFilterModel& model, SettleFilterDialog settle, Prompts& prompts,
           QWidget* parent = nullptr);

protected:
    DialogOutcome keyDown(int key) override { return m_model.keyDown(key); }
    void mirror() override;

private:
    DateFilterModel& m_model;
    std::array<QLineEdit*, DateFilterModel::kFields> m_edits{};
    QGroupBox* GroupBox1 = nullptr;
    std::array<QCheckBox*, DateFilterModel::kWeekdayBoxes> m_boxes{};
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};

}  // namespace velmora
