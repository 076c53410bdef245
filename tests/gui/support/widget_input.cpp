#include "gui/support/widget_input.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

namespace velmora::test {

void chooseEntry(QComboBox* combo, int index) {
    QVERIFY(combo->isEnabled() && combo->isVisible());
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void clickAtCharacter(QPlainTextEdit* view, int position) {
    QTextCursor cursor(view->document());
    cursor.setPosition(position);
    const QRect caret = view->cursorRect(cursor);
    // A quarter of a character right of the caret still lands on it, whichever way the hit
    // test rounds; past the end of the line any point further right does.
    const int nudge = std::max(1, view->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 4);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      QPoint(caret.center().x() + nudge, caret.center().y()));
}

void clickAtCharacter(QLineEdit* edit, int position) {
    // The middle of the run of x positions whose nearest caret place is `position`.
    const int y = edit->height() / 2;
    int first = -1;
    int last = -1;
    for (int x = 0; x < edit->width(); ++x) {
        if (edit->cursorPositionAt(QPoint(x, y)) == position) {
            if (first < 0) first = x;
            last = x;
        }
    }
    QVERIFY2(first >= 0, "no point of the line edit reaches that character");
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint((first + last) / 2, y));
}

void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        const Qt::Key key =
            c.isDigit() ? static_cast<Qt::Key>(Qt::Key_0 + c.digitValue()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
    }
}

}  // namespace velmora::test
