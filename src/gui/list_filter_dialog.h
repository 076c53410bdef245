#pragma once

#include "filter/list_filter_model.h"
#include "gui/filter_dialog.h"

class QPlainTextEdit;

namespace velmora {

/// The list dialog over its ListFilterModel: "Cписок", a list of values for a column, or
/// "Список префиксов", the editor of the prefix list.
class TForm6 : public FilterDialog {
    Q_OBJECT

public:
    /// `model` and `settle` must outlive the dialog.
    TForm6(ListFilterModel& model, SettleFilterDialog settle, Prompts& prompts,
           QWidget* parent = nullptr);

protected:
    DialogOutcome keyDown(int key) override { return m_model.keyDown(key); }
    void mirror() override;

private:
    ListFilterModel& m_model;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;
};

}  // namespace velmora
