/*
 * The Qt face of LocalCostDialog: a group box with the cost edit, a default "ОК" and "Отмена".
 * Every user event (typing, either button, Escape or the close box) goes through forward().
 * forward() drops the event once the model's outcome has left Open, otherwise runs it through
 * runCommand with the prompts and then mirrors the model back. mirror() rewrites the edit only
 * when its text differs, and it ends the dialog with accept or reject as the model's outcome says.
 */
#include "gui/local_cost_window.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "commands/command_runner.h"

namespace velmora {

TForm11::TForm11(double cost, char decimalSeparator, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_model(cost, decimalSeparator, prompts) {
    setObjectName(QStringLiteral("TForm11"));
    setWindowTitle(QString::fromUtf8(LocalCostDialog::kCaption));
    setFixedSize(402, 135);

    GroupBox1 = new QGroupBox(QString::fromUtf8(LocalCostDialog::kPrompt), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 386, 57);
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(10, 22, 366, 24);
    Button1 = new QPushButton(QStringLiteral("ОК"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(222, 78, 82, 28);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Отмена"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(312, 78, 82, 28);
    Button2->setAutoDefault(false);

    connect(Edit1, &QLineEdit::textEdited, this,
            [this](const QString& text) { forward([&] { m_model.setText(text.toStdString()); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { forward([this] { m_model.ok(); }); });
    connect(Button2, &QPushButton::clicked, this,
            [this] { forward([this] { m_model.cancel(); }); });
    mirror();
    Edit1->selectAll();
}

void TForm11::reject() {
    // While the model is open, Escape and the close box become the model's cancel; the dialog then
    // closes from mirror() once the model reports Cancelled, not here.
    if (m_model.outcome() == LocalCostOutcome::Open) {
        forward([this] { m_model.cancel(); });
        return;
    }
    QDialog::reject();
}

void TForm11::forward(const std::function<void()>& event) {
    if (m_model.outcome() != LocalCostOutcome::Open) return;
    runCommand(m_prompts, event);
    mirror();
}

void TForm11::mirror() {
    const LocalCostView view = m_model.view();
    const QString text = QString::fromStdString(view.text);
    // Comparing first spares a setText, which would move the caret to the end while the user
    // types.
    if (Edit1->text() != text) Edit1->setText(text);
    if (view.outcome == LocalCostOutcome::Accepted) QDialog::accept();
    if (view.outcome == LocalCostOutcome::Cancelled) QDialog::reject();
}

}  // namespace velmora
