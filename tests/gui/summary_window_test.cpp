// The summary window's wiring: its controls mirror the model, and the titles, lists, double
// click and buttons reach it. With VELMORA_SCREENSHOT set, the window is also saved there as
// a PNG.
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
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
        SummaryWindow window(model, prompts, [&](const SummaryModel&) { ++previews; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        auto* grid = window.findChild<QTableView*>("StringGrid1");
        QVERIFY(grid);
        const auto cell = [grid](int row, int column) {
            return grid->model()->index(row, column).data().toString();
        };
        QCOMPARE(grid->model()->rowCount(), 5);
        QCOMPARE(cell(0, 0), QStringLiteral("101"));
        QCOMPARE(cell(4, 0), QStringLiteral("Итого"));
        QCOMPARE(cell(4, 2), QStringLiteral("8:11:00"));
        QVERIFY(grid->model()->index(4, 0).data(Qt::FontRole).value<QFont>().bold());

        // Each figure column shows its whole title.
        const QHeaderView* header = grid->horizontalHeader();
        for (int c = 1; c < header->count(); ++c) {
            const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
            QVERIFY2(header->sectionSize(c) > header->fontMetrics().horizontalAdvance(title),
                     qPrintable(title));
        }
        QCOMPARE(window.windowTitle(), QStringLiteral("Сводка"));

        // A click on the first title sorts by the text.
        emit grid->horizontalHeader()->sectionClicked(0);
        QCOMPARE(cell(0, 0), QStringLiteral("(пусто)"));

        // A double click on a group drills down to it; the model takes the figures anew.
        const QRect rect = grid->visualRect(grid->model()->index(2, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(drilled.size(), std::size_t(1));
        QCOMPARE(drilled[0], std::vector<std::string>{"102"});
        QCOMPARE(asked.size(), std::size_t(2));

        auto* columns = window.findChild<QComboBox*>("ComboBox1");
        columns->setCurrentIndex(3);
        QCOMPARE(asked.back(), OutputColumn::Place);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Местоположение ▲"));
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
