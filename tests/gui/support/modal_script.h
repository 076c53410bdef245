#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>

class QWidget;

namespace velmora::test {

/// Answers the modal windows a command opens, one step per window, in the order they appear:
/// real message boxes, file dialogs and the program's own dialogs, driven as a person would.
/// A window that appears when no step is left is noted and closed, so a test never hangs.
class ModalScript {
public:
    /// What a step does with the modal window that appeared.
    using Step = std::function<void(QWidget* modal)>;

    ModalScript();

    /// Queues a step for the next modal window that appears; `what` names it in failures.
    void then(const QString& what, Step step);
    /// Queues the answer to a message box: it must hold `text` and `caption`; `button` is
    /// pressed (QMessageBox::StandardButton).
    void expectMessage(const QString& text, const QString& caption, int button = 0x400);
    /// Queues the choice of `path` in a file dialog titled `title`.
    void chooseFile(const QString& title, const QString& path);

    /// Steps not taken and windows no step was left for; empty when the script ran as
    /// written. Clears both.
    QStringList takeProblems();

private:
    void poll();

    QTimer m_timer;
    std::deque<std::pair<QString, Step>> m_steps;
    QList<QPointer<QWidget>> m_answered;
    QStringList m_unexpected;
};

/// The text of a modal window for a failure message: its title and, for a message box, its
/// text.
QString describeModal(QWidget* modal);

}  // namespace velmora::test
