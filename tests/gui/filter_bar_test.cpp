// The main window's filter bar: its lists over the grid's columns, "Все...", hiding and
// showing, and filter files loaded through the menu. The dialogs open through the scripted
// windows port; their own wiring is tested in filter_dialogs_test.

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <memory>

#include "filter/filter_bar_model.h"
#include "filter/list_filter_model.h"
#include "filter/range_filter_model.h"
#include "gui/main_window.h"
#include "gui/support/qt_test_support.h"
#include "gui/support/widget_input.h"
#include "support/current_folder.h"
#include "support/fake_settings.h"
#include "support/reference_install.h"
#include "support/scripted_prompts.h"
#include "support/scripted_windows.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// Date at 0, extension at 9.
constexpr const char* kTemplate = "0\n8\n1\n1\n.DD.MM.YY\n9\n3\n4\n0\n";
// Saturday 1, Sunday 2, Monday 3, Tuesday 4 March 2003.
constexpr const char* kLog =
    "01.03.03 101\r\n"
    "02.03.03 102\r\n"
    "03.03.03 103\r\n"
    "04.03.03 101\r\n";

// A main window with a call database of four calls created through "Создать...", shown
// offscreen, its filter bar on.
struct Setup {
    test::TempDir dir;
    test::CurrentFolderGuard cwd;
    test::ScriptedPrompts prompts;
    test::ScriptedWindows windows;
    std::unique_ptr<TForm1> window;
    int waits = 0;

    Setup() {
        InstallFolder(dir.path()).createAll();
        test::installReference(dir, "8;", "495;Moscow;1\n", {{"1", "2"}});
        const std::string atc = dir.write("ATC/a.atc", kTemplate);
        const std::string log = dir.write("Logs/a.log", kLog);
        window = std::make_unique<TForm1>(test::FakeSettings(dir.path()), SystemFormats{}, prompts,
                                          windows);
        window->setFilterWait([this] { ++waits; });
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) qWarning("main window not exposed");
        prompts.expectSaveFile(dir.file("Bases/calls.dbf")).expectOpenFile(atc).expectOpenFile(log);
        window->action("N2")->trigger();
        window->action("N15")->trigger();
    }

    QComboBox* list(int k) const {
        return window->findChild<QComboBox*>(QStringLiteral("ComboBox%1").arg(k + 1));
    }
    QTableView* grid() const { return window->findChild<QTableView*>("DBGridEh1"); }
    int rows() const { return grid()->model()->rowCount(); }
    QString count() const { return window->findChild<QLabel*>("Label2")->text(); }
    /// Picks item `item` of list `k` as the person does.
    void pick(int k, int item) { test::chooseEntry(list(k), item); }
    /// A list of values on In_Num through "Список номеров...".
    void inNumList(const std::string& memo) {
        windows.expectListFilter(false, [memo](ListFilterModel& m, const SettleFilterDialog& ok) {
            m.setMemoText(memo);
            ok(m.ok());
        });
        pick(kInNumColumn, 2);
    }
};

// Whether list `k` stands exactly over grid column `column`.
void verifyOver(const Setup& s, int k, int column) {
    QTableView* grid = s.grid();
    const QPoint columnLeft =
        grid->viewport()->mapToGlobal(QPoint(grid->columnViewportPosition(column), 0));
    QComboBox* combo = s.list(k);
    QCOMPARE(combo->mapToGlobal(QPoint(0, 0)).x(), columnLeft.x());
    QCOMPARE(combo->width(), grid->columnWidth(column));
}

// The grid column under each list while nothing is bound.
constexpr int kColumnOf[kFilterLists] = {0, 1, 2, 3, 5, 7, 9, 10, 11, 12, 13, 14};

}  // namespace

class FilterBarTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::reportPromptFailuresToQtTest(); }
    void init() { m_setup = std::make_unique<Setup>(); }
    void cleanup() {
        m_setup->prompts.verifyAllShown();
        m_setup->windows.verifyAllShown();
        m_setup.reset();
    }

    void listsShowTheirItemsOverTheirColumns() {
        Setup& s = *m_setup;
        QVERIFY(s.window->findChild<QWidget*>("Panel1")->isVisible());
        QCOMPARE(s.window->findChild<QWidget*>("Panel1")->height(), 20);
        for (int k = 0; k < kFilterLists; ++k) {
            QComboBox* combo = s.list(k);
            QVERIFY(combo && combo->isVisible() && !combo->isEditable());
            QCOMPARE(combo->count(), int(FilterBarModel::items(k).size()));
            QCOMPARE(combo->itemText(0), QStringLiteral("Все..."));
            QCOMPARE(combo->currentIndex(), 0);
            verifyOver(s, k, kColumnOf[k]);
        }
        QCOMPARE(s.list(kPhoneNumColumn)->itemText(1), QStringLiteral("Маска..."));
        QCOMPARE(s.list(kInNumColumn)->itemText(2), QStringLiteral("Список номеров..."));
    }

    // Dragging a column border moves the lists after it and widens the one over it; a
    // substituted column shown in place of its stored one carries the list along.
    void listsFollowTheColumnWidths() {
        Setup& s = *m_setup;
        std::array<int, kFilterLists> before{};
        for (int k = 0; k < kFilterLists; ++k) before[std::size_t(k)] = s.list(k)->x();
        const int dateWidth = s.list(0)->width();
        s.grid()->horizontalHeader()->resizeSection(0, s.grid()->columnWidth(0) + 10);
        QCOMPARE(s.list(0)->width(), dateWidth + 10);
        QCOMPARE(s.list(0)->x(), before[0]);
        for (int k = 1; k < kFilterLists; ++k)
            QCOMPARE(s.list(k)->x(), before[std::size_t(k)] + 10);
        for (int k = 0; k < kFilterLists; ++k) verifyOver(s, k, kColumnOf[k]);

        s.grid()->setColumnHidden(3, true);
        s.grid()->setColumnHidden(4, false);
        s.grid()->setColumnWidth(4, 105);
        verifyOver(s, kInNumColumn, 4);
        for (int k = kExtLineColumn; k < kFilterLists; ++k) verifyOver(s, k, kColumnOf[k]);
    }

    // "Все..." drops the column's filter at once and refreshes the count.
    void allRebuildsFromTheOtherColumns() {
        Setup& s = *m_setup;
        s.inNumList("101\n103");
        QCOMPARE(s.list(kInNumColumn)->currentIndex(), 2);
        QCOMPARE(s.rows(), 3);
        QCOMPARE(s.count(), QStringLiteral("3 Звонков"));
        QCOMPARE(s.windows.opened.back(), std::string("list filter"));

        s.pick(kInNumColumn, 0);
        QCOMPARE(s.list(kInNumColumn)->currentIndex(), 0);
        QCOMPARE(s.rows(), 4);
        QCOMPARE(s.count(), QStringLiteral("4 Звонков"));
    }

    // Cancel puts the list back to "Все..." while its filter stays; the range OK pauses.
    void dialogsThroughTheLists() {
        Setup& s = *m_setup;
        s.windows.expectRangeFilter([](RangeFilterModel& m, const SettleFilterDialog& ok) {
            m.setLower("102");
            m.setUpper("103");
            ok(m.ok());
        });
        s.pick(kInNumColumn, 1);
        QCOMPARE(s.waits, 1);
        QCOMPARE(s.count(), QStringLiteral("2 Звонков"));
        s.windows.expectRangeFilter(
            [](RangeFilterModel& m, const SettleFilterDialog& ok) { ok(m.cancel()); });
        s.pick(kInNumColumn, 1);
        QCOMPARE(s.list(kInNumColumn)->currentIndex(), 0);
        QCOMPARE(s.rows(), 2);
    }

    // Hiding the bar shows every call while the count stays; showing it again starts from
    // every list on "Все...".
    void hidingShowsAllCallsAndKeepsTheCount() {
        Setup& s = *m_setup;
        s.inNumList("102");
        QCOMPARE(s.count(), QStringLiteral("1 Звонков"));
        s.window->action("N15")->trigger();
        QVERIFY(s.window->findChild<QWidget*>("Panel1")->isHidden());
        QCOMPARE(s.rows(), 4);
        QCOMPARE(s.count(), QStringLiteral("1 Звонков"));
        QVERIFY(s.window->action("N16")->isEnabled());

        s.window->action("N15")->trigger();
        QCOMPARE(s.list(kInNumColumn)->currentIndex(), 0);
        QCOMPARE(s.rows(), 4);
        QVERIFY(s.window->action("N19")->isEnabled());
    }

    // A load sets ComboBox1 and ComboBox6 from the file and leaves the others.
    void loadSetsTheDateAndPhoneLists() {
        Setup& s = *m_setup;
        s.pick(kCostColumn, 0);
        const std::string file = s.dir.write("Filters/weekdays.ftr",
                                             "(Date>='01.03.2003')and(Date<='31.03.2003')\n"
                                             "\n\n\n\n\n\n\n\n\n\n\n"
                                             "1\n0\n0\n0\n0\n0\n1\n%\n");
        s.prompts.expectOpenFile(file);
        s.window->action("N19")->trigger();
        QCOMPARE(s.list(kDateColumn)->currentIndex(), 1);
        QCOMPARE(s.list(kPhoneNumColumn)->currentIndex(), 1);
        for (int k : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11}) QCOMPARE(s.list(k)->currentIndex(), 0);
        QCOMPARE(s.rows(), 2);                             // Monday and Tuesday
        QCOMPARE(s.count(), QStringLiteral("4 Звонков"));  // a load leaves the count

        const std::string saved = s.dir.file("Filters/again.ftr");
        s.prompts.expectSaveFile(saved);
        s.window->action("N18")->trigger();
        QCOMPARE(s.dir.read("Filters/again.ftr"), s.dir.read("Filters/weekdays.ftr"));
    }

private:
    std::unique_ptr<Setup> m_setup;
};

}  // namespace velmora

QTEST_MAIN(velmora::FilterBarTest)
#include "filter_bar_test.moc"
