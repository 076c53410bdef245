#pragma once

#include "filter/mask_filter_model.h"
#include "gui/filter_dialog.h"

class QGroupBox;

namespace velmora {

/// The mask filter dialog "Введите маску для фильтрации" over its MaskFilterModel: the
/// dialled-number mask with its two hints.
class TForm7 : public FilterDialog {
    Q_OBJECT

public:
    /// `model` and `settle` must outlive the dialog.
    TForm7(MaskFilterModel& model, SettleFilterDialog settle, Prompts& prompts,
           QWidget* parent = nullptr);

protected:
    DialogOutcome keyDown(int key) override { return m_model.keyDown(key); }
    void mirror() override;

private:
    MaskFilterModel& m_model;
    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;
};

}  // namespace velmora
