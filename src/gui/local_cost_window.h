#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "platform/prompts.h"
#include "tariff/local_cost_dialog.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace velmora {

/// The local call cost dialog "Стоимость местного звонка" over its LocalCostDialog: the cost
/// in an edit box, "ОК" and "Отмена". Messages go through `prompts`. Modal.
class TForm11 : public QDialog {
    Q_OBJECT

public:
    /// The dialog showing `cost` with "0.##".
    TForm11(double cost, char decimalSeparator, Prompts& prompts, QWidget* parent = nullptr);

    /// The cost "ОК" took; empty unless the dialog ended with it.
    std::optional<double> cost() const { return m_model.cost(); }

    /// Escape and the close box end the dialog as "Отмена" does.
    void reject() override;

private:
    void forward(const std::function<void()>& event);
    void mirror();

    Prompts& m_prompts;
    LocalCostDialog m_model;
    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};

}  // namespace velmora
