// The summary window's wiring: its controls mirror the model, and the titles, lists, double
// click and buttons reach it. With VELMORA_SCREENSHOT set, the window is also saved there as
// a PNG.
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "gui/summary_chart.h"
#include "gui/summary_window.h"
#include "support/scripted_prompts.h"

namespace velmora {
namespace {

// Three extensions and blank ones, in the order of their texts, over a week, the calls of each hour
// of a working day.
CallSummary weekOfCalls() {
    CallSummary s;
    s.groups = {{"", {""}, {5, 60, 0}},
                {"101", {"101"}, {120, 18000, 450.5}},
                {"102", {"102"}, {75, 9000, 120}},
                {"103", {"103"}, {30, 2400, 0}}};
    s.totals = {230, 29460, 570.5};
    for (int d = 1; d <= 7; ++d) s.days.push_back({{2003, 3, d}, std::size_t(20 + d * 5)});
    for (int h = 8; h < 19; ++h) s.hours[std::size_t(h)] = std::size_t(10 + (h % 5) * 7);
    return s;
}

}  // namespace

class SummaryWindowTest : public QObject {
    Q_OBJECT

private slots:
    void clicksReachTheModelAndTheWindowFollows() {
        std::vector<OutputColumn> asked;
        std::vector<std::vector<std::string>> drilled;
        std::size_t exported = 0;
        int previews = 0;
        SummaryActions actions{
            [&](OutputColumn column) {
                asked.push_back(column);
                return weekOfCalls();
            },
            [&](OutputColumn, const std::vector<std::string>& keys) { drilled.push_back(keys); },
            [&](const std::vector<SummaryLine>& lines) { exported = lines.size(); }};
        SummaryModel model(actions, SystemFormats{}, ':');
        test::ScriptedPrompts prompts;
        SummaryWindow window(model, prompts, [&](const SummaryView&) { ++previews; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        auto* grid = window.findChild<QTableWidget*>("StringGrid1");
        QVERIFY(grid);
        QCOMPARE(grid->rowCount(), 5);
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("101"));
        QCOMPARE(grid->item(4, 0)->text(), QStringLiteral("Итого"));
        QCOMPARE(grid->item(4, 2)->text(), QStringLiteral("8:11:00"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Сводка"));

        // A click on the first title sorts by the text.
        emit grid->horizontalHeader()->sectionClicked(0);
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("(пусто)"));

        // A double click on a group drills down to it; the model takes the figures anew.
        const QRect cell = grid->visualItemRect(grid->item(2, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(drilled.size(), std::size_t(1));
        QCOMPARE(drilled[0], std::vector<std::string>{"102"});
        QCOMPARE(asked.size(), std::size_t(2));

        auto* columns = window.findChild<QComboBox*>("ComboBox1");
        columns->setCurrentIndex(3);
        QCOMPARE(asked.back(), OutputColumn::Place);
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Местоположение ▲"));
        window.findChild<QComboBox*>("ComboBox2")->setCurrentIndex(1);
        QCOMPARE(model.view().spanIndex, 1);

        QTest::mouseClick(window.findChild<QPushButton*>("Button1"), Qt::LeftButton);
        QCOMPARE(exported, std::size_t(5));
        QTest::mouseClick(window.findChild<QPushButton*>("Button2"), Qt::LeftButton);
        QCOMPARE(previews, 1);

        if (const QByteArray path = qgetenv("VELMORA_SCREENSHOT"); !path.isEmpty()) {
            columns->setCurrentIndex(0);
            window.findChild<QComboBox*>("ComboBox2")->setCurrentIndex(0);
            window.grab().save(QString::fromLocal8Bit(path));
        }
        QTest::mouseClick(window.findChild<QPushButton*>("Button3"), Qt::LeftButton);
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }
};

}  // namespace velmora

QTEST_MAIN(velmora::SummaryWindowTest)
#include "summary_window_test.moc"
