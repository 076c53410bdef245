/*
 * Builds the list dialog TForm6 on FilterDialog: a heading, a no-wrap memo and OK/Отмена buttons,
 * with key handling left to the model. Each memo edit goes through input() to the ListFilterModel
 * as modelText, the buttons hand ok() and cancel() to onClick, and mirror() writes the model's
 * memo back as shownText, so the model decides what the memo shows.
 */
#include "gui/list_filter_dialog.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace velmora {

TForm6::TForm6(ListFilterModel& model, SettleFilterDialog settle, Prompts& prompts, QWidget* parent)
    : FilterDialog("TForm6", model.caption(), QSize(300, 330), prompts, std::move(settle), parent),
      m_model(model) {
    addLabel(this, "Label1", QString::fromUtf8(ListFilterModel::kHeading), QRect(12, 8, 276, 18));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(12, 28, 276, 254);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setTabChangesFocus(true);
    handleKeys(Memo1);
    Button2 = addButton("Button2", QStringLiteral("OK"), QRect(106, 292, 88, 28));
    Button1 = addButton("Button1", QStringLiteral("Отмена"), QRect(200, 292, 88, 28));

    connect(Memo1, &QPlainTextEdit::textChanged, this,
            [this] { input([this] { m_model.setMemoText(modelText(Memo1->toPlainText())); }); });
    onClick(Button2, [this] { return m_model.ok(); });
    onClick(Button1, [this] { return m_model.cancel(); });
    mirror();
}

void TForm6::mirror() {
    const QString shown = shownText(m_model.memoText());
    if (Memo1->toPlainText() == shown) return;
    // A character the code page lacks shows as the "?" it stands for; the caret stays put.
    const int position = Memo1->textCursor().position();
    // Blocked so that setPlainText does not fire textChanged and feed the text straight back into
    // the model.
    const QSignalBlocker blocker(Memo1);
    Memo1->setPlainText(shown);
    QTextCursor cursor = Memo1->textCursor();
    cursor.setPosition(std::min(position, static_cast<int>(shown.size())));
    Memo1->setTextCursor(cursor);
}

}  // namespace velmora
