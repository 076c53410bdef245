#pragma once

#include <QDialog>
#include <functional>

#include "platform/prompts.h"
#include "platform/system_formats.h"
#include "substitution/binding_dialog_model.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

/// The binding dialog window over a BindingDialogModel: the field to bind or unbind, the
/// table's path with "Обзор...", the confirming button and "Отмена". It forwards every event
/// to the model and shows the model's view after it. Modal.
class TForm10 : public QDialog {
    Q_OBJECT

public:
    /// A window over `model`; its confirmation binds or unbinds `bindings`, reading tables with
    /// `formats`. `model` and `bindings` must outlive it; messages and file choices go through
    /// `prompts`.
    TForm10(BindingDialogModel& model, BindingSlots& bindings, SystemFormats formats,
            Prompts& prompts, QWidget* parent = nullptr);
    ~TForm10() override;

    /// "Отмена", Esc and the close box: nothing changes.
    void reject() override;

private:
    void createControls();
    void connectEvents();
    /// Runs one event on the model (an error that ends it goes to the error box) and shows
    /// the model's view.
    void forward(const std::function<void()>& event);
    void mirror();

    BindingDialogModel& m_model;
    BindingSlots& m_bindings;
    SystemFormats m_formats;
    Prompts& m_prompts;
    bool m_mirroring = false;

    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
};

}  // namespace velmora
