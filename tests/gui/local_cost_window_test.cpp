// The local call cost dialog's wiring: the edit box shows the model's text and forwards what
// is typed, "ОК" and "Отмена" end it as the model says, messages go through the prompts. The
// rules are tested on the model.
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "gui/local_cost_window.h"
#include "gui/support/qt_test_support.h"
#include "gui/support/widget_input.h"
#include "support/scripted_prompts.h"

namespace velmora {

class LocalCostWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::reportPromptFailuresToQtTest(); }

    // A point typed on a comma locale is refused with the dialog kept open; mended, "ОК"
    // takes it.
    void typedCostIsTakenByOk() {
        test::ScriptedPrompts prompts;
        TForm11 dialog(1.25, ',', prompts);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Стоимость местного звонка"));
        QCOMPARE(dialog.size(), QSize(402, 135));
        QCOMPARE(dialog.findChild<QGroupBox*>("GroupBox1")->title(),
                 QStringLiteral("Введите стоимость местного звонка"));
        auto* edit = dialog.findChild<QLineEdit*>("Edit1");
        auto* ok = dialog.findChild<QPushButton*>("Button1");
        QCOMPARE(edit->text(), QStringLiteral("1,25"));
        QCOMPARE(ok->text(), QStringLiteral("ОК"));

        prompts.expectMessage("Некорректный числовой формат при вводе коофициентов!", "Сообщение");
        edit->selectAll();
        test::typeText(edit, "1.5");
        QTest::mouseClick(ok, Qt::LeftButton);
        prompts.verifyAllShown();
        QVERIFY(dialog.isVisible());
        QCOMPARE(edit->text(), QStringLiteral("1.5"));

        edit->selectAll();
        test::typeText(edit, "1,5");
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.cost(), std::optional<double>(1.5));
    }

    void cancelEscapeAndTheCloseBoxChangeNothing_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("Отмена") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close box") << 2;
    }
    void cancelEscapeAndTheCloseBoxChangeNothing() {
        QFETCH(int, how);
        test::ScriptedPrompts prompts;
        TForm11 dialog(0, ',', prompts);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* edit = dialog.findChild<QLineEdit*>("Edit1");
        QCOMPARE(edit->text(), QStringLiteral("0"));
        edit->selectAll();
        test::typeText(edit, "7");
        if (how == 0) {
            QTest::mouseClick(dialog.findChild<QPushButton*>("Button2"), Qt::LeftButton);
        }
        if (how == 1) QTest::keyClick(edit, Qt::Key_Escape);
        if (how == 2) dialog.close();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.cost(), std::nullopt);
    }
};

}  // namespace velmora

QTEST_MAIN(velmora::LocalCostWindowTest)
#include "local_cost_window_test.moc"
