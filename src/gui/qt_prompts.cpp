/*
 * Carries the program's prompts onto Qt. Each message runs a modal QMessageBox with the requested
 * buttons and maps the pressed button back to an Answer. File choices run a QFileDialog prepared
 * by setUpFileDialog, and progress goes to an optional progress bar. Every dialog is parented to
 * the window that setWindow last gave, or to none before it is called.
 */
#include "gui/qt_prompts.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QProgressBar>

#include "gui/application_setup.h"
#include "gui/file_dialog.h"

namespace velmora {
namespace {

// Converts the port's UTF-8 std::string into a QString for the Qt widgets.
QString q(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

QtPrompts::QtPrompts(QWidget* parent, QProgressBar* progressBar)
    : m_parent(parent), m_progressBar(progressBar) {}

void QtPrompts::setWindow(QWidget* parent, QProgressBar* progressBar) {
    m_parent = parent;
    m_progressBar = progressBar;
}

Answer QtPrompts::message(const std::string& text, const std::string& caption, Buttons buttons) {
    // The box starts with no buttons; the switch below adds exactly the set that was asked for.
    QMessageBox box(QMessageBox::NoIcon, q(caption), q(text), QMessageBox::NoButton, m_parent);
    switch (buttons) {
        case Buttons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case Buttons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case Buttons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
    }
    // exec blocks until the box is answered. Yes, No and Ok map to their own Answer, and any other
    // result becomes Answer::Cancel.
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Ok:
            return Answer::Ok;
        default:
            return Answer::Cancel;
    }
}

std::optional<std::string> QtPrompts::chooseFile(const FileChoice& choice, bool save) {
    QFileDialog dialog(m_parent);
    setUpFileDialog(dialog, choice, save);
    // A dialog that is cancelled, or accepted with nothing selected, gives nullopt. Otherwise only
    // the first selected path is returned, converted to UTF-8.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

std::optional<std::string> QtPrompts::chooseOpenFile(const FileChoice& choice) {
    return chooseFile(choice, false);
}

std::optional<std::string> QtPrompts::chooseSaveFile(const FileChoice& choice) {
    return chooseFile(choice, true);
}

void QtPrompts::setProgress(int percent) {
    // Nothing is done while no bar is set, or when the value is unchanged. repaint paints the bar
    // at once, so the new value shows even while the caller keeps the event loop busy.
    if (!m_progressBar || m_progressBar->value() == percent) return;
    m_progressBar->setValue(percent);
    m_progressBar->repaint();
}

void QtPrompts::showError(const std::string& text) {
    // Errors always use the critical icon, with the application's title as the caption.
    QMessageBox::critical(m_parent, kApplicationTitle, q(text));
}

}  // namespace velmora
