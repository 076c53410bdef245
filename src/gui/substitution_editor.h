#pragma once

#include <QDialog>
#include <functional>

#include "platform/prompts.h"
#include "substitution/substitution_editor_model.h"

class QPushButton;
class QTableWidget;
class QWidget;

namespace velmora {

/// The key/value table editor window over a SubstitutionEditorModel: a two-column grid of
/// keys and values with "Добавить...", "Удалить...", "ОК" and "Отмена". It forwards every
/// event to the model and shows the model's view after it; "ОК" writes through the saving it
/// was given. Modal.
class TForm9 : public QDialog {
    Q_OBJECT

public:
    /// A window over `model`, which must outlive it; messages and file choices go through
    /// `prompts`.
    TForm9(SubstitutionEditorModel& model, EditorSaving saving, Prompts& prompts,
           QWidget* parent = nullptr);
    ~TForm9() override;

    /// "Отмена", Esc and the close box: the editor ends without writing.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void connectEvents();
    /// Runs one event on the model (an error that ends it goes to the error box) and shows
    /// the model's view.
    void forward(const std::function<void()>& event);
    void mirror();

    SubstitutionEditorModel& m_model;
    EditorSaving m_saving;
    Prompts& m_prompts;
    bool m_mirroring = false;

    QWidget* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QTableWidget* ValueListEditor1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
};

}  // namespace velmora
