#pragma once

#include <QDialog>
#include <functional>

#include "platform/install_folder.h"
#include "platform/prompts.h"
#include "templates/wizard_model.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

/// The template wizard window "Создание нового формата" over its WizardModel: builds the
/// controls, forwards every event to the model and shows the model's view after it. Modal;
/// nothing is written unless the user finishes with "Готово" and picks a file.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    /// Which menu command opened the wizard.
    using Mode = WizardMode;

    /// A fresh wizard in the given mode. `installFolder` holds "ATC" and "Logs"; every
    /// message and file choice goes through `prompts`.
    TForm2(Mode mode, Prompts& prompts, InstallFolder installFolder, QWidget* parent = nullptr);
    ~TForm2() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void connectEvents();
    /// Runs one event on the model (an error that ends it goes to the error box) and shows
    /// the model's view.
    void forward(const std::function<void()>& event);
    void mirror();

    Prompts& m_prompts;
    WizardModel m_model;
    bool m_mirroring = false;

    QPushButton* Button1 = nullptr;
    QPlainTextEdit* RichEdit1 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button4 = nullptr;

    QLabel* Label4 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLabel* Label6 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QLabel* Label7 = nullptr;

    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label10 = nullptr;
    QComboBox* ComboBox4 = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLabel* Label15 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QLabel* Label12 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QLabel* Label13 = nullptr;
    QComboBox* ComboBox5 = nullptr;
    QLabel* Label14 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button8 = nullptr;
};

}  // namespace velmora
