#pragma once

#include "filter/range_filter_model.h"
#include "gui/filter_dialog.h"

namespace velmora {

/// The range filter dialog "Выбирите диапазон для фильтрации" over its RangeFilterModel:
/// a lower and an upper bound, free text.
class TForm5 : public FilterDialog {
    Q_OBJECT

public:
    /// `model` and `settle` must outlive the dialog.
    TForm5(RangeFilterModel& model, SettleFilterDialog settle, Prompts& prompts,
           QWidget* parent = nullptr);

protected:
    DialogOutcome keyDown(int key) override { return m_model.keyDown(key); }
    void mirror() override;

private:
    RangeFilterModel& m_model;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;
};

}  // namespace velmora
