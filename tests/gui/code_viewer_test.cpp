// The zones and codes viewer's wiring: the grid shows the model's rows and columns, and
// "Выход", Escape and the close box end it. The rules are tested on the model.
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "gui/code_viewer.h"
#include "platform/codepage.h"

namespace velmora {

class CodeViewerTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheCodesWithTheCoefficientHidden() {
        // Each row gives a code, a city name in cp1251, a zone and a tariff written with a decimal
        // comma. The second row has an empty tariff.
        TForm12 viewer({{"495", utf8ToCp1251("Москва"), "1", "2,5"},
                        {"4955", utf8ToCp1251("Зеленоград"), "9", ""}});
        viewer.show();
        QCOMPARE(viewer.windowTitle(), QStringLiteral("Таблица зон и телефонных кодов"));
        QCOMPARE(viewer.size(), QSize(759, 514));
        auto* grid = viewer.findChild<QTableView*>("DBGrid1");
        QVERIFY(grid);
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(grid->model()->columnCount(), 4);
        const QStringList titles = {"Код города", "Название города", "Номер зоны", "Тариф"};
        // All four columns carry titles, but only the tariff column, index 3, is hidden.
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(grid->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
            QCOMPARE(grid->isColumnHidden(c), c == 3);
        }
        // The cp1251 city name comes back from the model as Unicode text.
        QCOMPARE(grid->model()->index(1, 1).data().toString(), QStringLiteral("Зеленоград"));
        QCOMPARE(grid->model()->index(0, 2).data().toString(), QStringLiteral("1"));
        // No edit trigger is set, so the grid cannot be edited.
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    // Each row selects one way of closing the viewer, matched by the value of how in the test
    // below.
    void exitEscapeAndTheCloseBoxEndTheViewer_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("Выход") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close box") << 2;
    }
    void exitEscapeAndTheCloseBoxEndTheViewer() {
        QFETCH(int, how);
        // An empty row list is enough here. After closing, the grid's model is still reachable and
        // reports zero rows.
        TForm12 viewer({});
        viewer.show();
        // Waiting until the window is exposed lets the click and the Escape key reach a window
        // that is actually shown.
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        if (how == 0) QTest::mouseClick(viewer.findChild<QPushButton*>("Button1"), Qt::LeftButton);
        if (how == 1) QTest::keyClick(&viewer, Qt::Key_Escape);
        if (how == 2) viewer.close();
        QVERIFY(!viewer.isVisible());
        QCOMPARE(viewer.findChild<QTableView*>("DBGrid1")->model()->rowCount(), 0);
    }
};

}  // namespace velmora

QTEST_MAIN(velmora::CodeViewerTest)
#include "code_viewer_test.moc"
