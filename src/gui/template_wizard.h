#pragma once

#include <QDialog>
#include <cstddef>
#include <string>

#include "platform/install_folder.h"
#include "platform/prompts.h"
#include "templates/template_model.h"
#include "templates/wizard_formats.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

/// The template wizard "Создание нового формата": builds a template from the first line of a
/// sample log one column at a time, or steps through a template file to rework its kinds,
/// formats and parameters, and writes the template file. Modal; nothing is written unless
/// the user finishes with "Готово" and picks a file.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    /// Which menu command opened the wizard.
    enum class Mode {
        NewTemplate,  ///< "Создать новый шаблон...": marks columns on a sample log
        EditTemplate  ///< "Редактировать шаблон...": reworks an existing template file
    };

    /// A fresh wizard in the given mode. `installFolder` holds "ATC" and "Logs"; every
    /// message and file choice goes through `prompts`.
    TForm2(Mode mode, Prompts& prompts, InstallFolder installFolder, QWidget* parent = nullptr);
    ~TForm2() override;

    /// Edit mode; the caption of the load button is the mode flag every handler reads.
    bool editMode() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();

    // Sample, columns and steps.
    void Button1Click();
    void loadSample();
    void loadTemplate();
    void RichEdit1MouseUp();
    bool Edit2KeyPress(QKeyEvent* key);
    void Edit2Exit();
    void applyTypedLength();
    void ComboBox1Select(int kind);
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void finish();

    // Date, time and duration formats.
    void showFormatControls(ItemKind kind);
    void ComboBox2Select(int index);
    void Edit3MouseUp();
    void ComboBox3Select(int index);
    void Button5Click();
    void Button6Click();

    // Parameters of a dialled-number column.
    void ComboBox4Select(int index);
    void ComboBox5Select(int index);
    bool Edit6KeyPress(QKeyEvent* key);
    bool Edit7KeyPress(QKeyEvent* key);
    void Button7Click();
    void Button8Click();
    void ListBox1Click();
    void showParam(int row);
    void fillParamList();
    void clearParamInputs();

    void showItem(std::size_t index);
    void hideColumnDetails();
    void showColumnSelection();
    void updateNextButton();
    bool isComplete() const;
    bool columnMarked() const;
    int sampleLength() const;

    Prompts& m_prompts;
    InstallFolder m_installFolder;

    Template m_template;     // the working template
    std::string m_sample;    // the sample line, cp1251
    int m_current = 0;       // 1-based column being defined; 0 before anything is loaded
    int m_columnStart = 0;   // the current column as marked in the sample
    int m_columnLength = 0;  // 0 while its end is not marked
    bool m_settled = false;  // the chosen kind has what it needs (format, parameters)
    ItemKind m_formatKind = ItemKind::Date;  // kind whose format controls are shown
    FormatComposer m_composer;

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
