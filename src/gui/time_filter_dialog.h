#pragma once

#include <array>

#include "filter/time_filter_model.h"
#include "gui/filter_dialog.h"

namespace velmora {

/// The time and duration filter dialog over its TimeFilterModel: the bounds as hours,
/// minutes and seconds fields, on Time or, in duration mode, on Dlit.
class TForm4 : public FilterDialog {
    Q_OBJECT

public:
    /// `model` and `settle` must outlive the dialog.
    TForm4(TimeFilterModel& model, SettleFilterDialog settle, Prompts& prompts,
           QWidget* parent = nullptr);

protected:
    DialogOutcome keyDown(int key) override { return m_model.keyDown(key); }
    void mirror() override;

private:
    TimeFilterModel& m_model;
    std::array<QLineEdit*, TimeFilterModel::kFields> m_edits{};
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;
};

}  // namespace velmora
