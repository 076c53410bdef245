#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "commands/windows.h"
#include "filter/dialog_outcome.h"
#include "platform/prompts.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

/// What the filter dialogs (TForm3 ... TForm7) share: a fixed, non-resizable frame, Enter
/// and Escape in the controls that carry the dialog's key handler, and every event's outcome
/// handed to the command that opened the dialog, which says whether it closes.
class FilterDialog : public QDialog {
    Q_OBJECT

protected:
    /// A dialog called `name` with the caption `caption` (UTF-8) and this client size.
    FilterDialog(const char* name, const char* caption, QSize size, Prompts& prompts,
                 SettleFilterDialog settle, QWidget* parent);

    /// Runs one event on the model (an error that ends it goes to the error box), settles its
    /// outcome and shows the model again; closes the dialog when the outcome closes it.
    /// Returns the outcome, empty when the event failed.
    DialogOutcome forward(const std::function<DialogOutcome()>& event);
    /// Hands what the person typed or ticked to the model and shows the model again.
    void input(const std::function<void()>& change);
    /// The dialog's key handler: what Enter (kKeyEnter) and Escape (kKeyEscape) do.
    virtual DialogOutcome keyDown(int key) = 0;
    /// Shows what the model holds in the controls.
    virtual void mirror() = 0;
    /// Every edit of `edit` goes to `set`, as the model holds texts (cp1251).
    void forwardEdits(QLineEdit* edit, std::function<void(std::string)> set);
    /// A click on `button` runs `event` through forward().
    void onClick(QPushButton* button, std::function<DialogOutcome()> event);
    /// Gives `control` the dialog's key handler; a key the handler leaves alone keeps its
    /// usual meaning (Enter starts a new line in a memo).
    void handleKeys(QWidget* control);

    QLabel* addLabel(QWidget* parent, const char* name, const QString& text, QRect geometry);
    /// An edit field; `maxLength` 0 sets no limit.
    QLineEdit* addEdit(const char* name, QRect geometry, int maxLength = 0);
    QPushButton* addButton(const char* name, const QString& text, QRect geometry);
    /// The bounds of a date or a time: "C" and "ПО", each with three headed fields. The
    /// heading labels are named `headingNames` in field order; returns Edit1 ... Edit6.
    std::array<QLineEdit*, 6> addBoundFields(const std::array<const char*, 6>& headingNames,
                                             const std::array<QString, 3>& headings,
                                             const std::array<int, 6>& maxLengths);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Prompts& m_prompts;
    SettleFilterDialog m_settle;
    bool m_closing = false;
};

/// A text typed in a control (UTF-8) as the filter models hold it (cp1251).
std::string modelText(const QString& text);
/// A model's text (cp1251) as a control shows it.
QString shownText(const std::string& cp1251);
/// Sets an edit field's text unless it already shows it, so the caret stays.
void showText(QLineEdit* edit, const std::string& cp1251);

}  // namespace velmora
