#include "gui/support/modal_script.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace velmora::test {

ModalScript::ModalScript() {
    // The steps run from the event loop of the modal window itself, as a person's clicks do.
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start(10);
}

void ModalScript::then(const QString& what, Step step) {
    m_steps.emplace_back(what, std::move(step));
}

void ModalScript::expectMessage(const QString& text, const QString& caption, int button) {
    then("message " + text, [text, caption, button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY2(box, qPrintable("not a message box: " + describeModal(modal)));
        QCOMPARE(box->text(), text);
        QCOMPARE(box->windowTitle(), caption);
        QAbstractButton* answer = box->button(QMessageBox::StandardButton(button));
        QVERIFY2(answer, "the message box has no such button");
        answer->click();
    });
}

void ModalScript::chooseFile(const QString& title, const QString& path) {
    then("file dialog " + title, [title, path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            // Close whatever came instead, so that the command ends.
            if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
            QFAIL(qPrintable("not a file dialog: " + describeModal(modal)));
        }
        QCOMPARE(dialog->windowTitle(), title);
        // Typed into the name field, as a person does: a full path is taken as it is.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        static_cast<QDialog*>(dialog)->accept();
        QVERIFY2(!dialog->isVisible(), qPrintable("the file dialog did not take " + path));
    });
}

QStringList ModalScript::takeProblems() {
    QStringList problems = m_unexpected;
    for (const auto& step : m_steps) problems << "not shown: " + step.first;
    m_steps.clear();
    m_unexpected.clear();
    return problems;
}

void ModalScript::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // A window stays answered while it lives: one that opened a window of its own and is
    // active again is still in its step.
    m_answered.removeAll(nullptr);
    if (!modal || m_answered.contains(modal)) return;
    m_answered.append(modal);
    if (m_steps.empty()) {
        m_unexpected << "unexpected: " + describeModal(modal);
        QTimer::singleShot(0, modal, [modal] {
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        });
        return;
    }
    Step step = std::move(m_steps.front().second);
    m_steps.pop_front();
    QPointer<QWidget> target(modal);
    QTimer::singleShot(0, modal, [target, step] {
        if (!target) return;
        step(target);
        // A step that failed half-way leaves its window open: close it, so the command ends.
        if (target && QTest::currentTestFailed() && target->isVisible()) {
            if (auto* dialog = qobject_cast<QDialog*>(target.data())) dialog->reject();
        }
    });
}

QString describeModal(QWidget* modal) {
    QString text = modal->metaObject()->className() + QStringLiteral(" \"") + modal->windowTitle() +
                   QStringLiteral("\"");
    if (auto* box = qobject_cast<QMessageBox*>(modal)) text += ": " + box->text();
    return text;
}

}  // namespace velmora::test
