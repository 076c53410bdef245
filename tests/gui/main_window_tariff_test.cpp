// The main window's tariff and output commands through their menu items: each runs its
// command on the window's state, opens its window through the port and shows the result in
// the grid. The commands themselves are tested in tests/commands.
#include <QAction>
#include <QProgressBar>
#include <QTableView>
#include <QTest>
#include <memory>

#include "dbase/table.h"
#include "filter/list_filter_model.h"
#include "gui/main_window.h"
#include "gui/support/qt_test_support.h"
#include "platform/codepage.h"
#include "support/call_table_fixture.h"
#include "support/current_folder.h"
#include "support/fake_settings.h"
#include "support/fixed_today.h"
#include "support/reference_install.h"
#include "support/scripted_prompts.h"
#include "support/scripted_windows.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

test::TestCall call(const char* phone, const char* dlit) {
    return {Date{2003, 3, 1}, {{"In_Num", "101"}, {"Phone_Num", phone}, {"Dlit", dlit}}};
}

// A main window over an installation with the prefix 8, the code 495 (Москва, zone 1 at 2,5)
// and a call database of two calls open in it.
struct Setup {
    test::TempDir dir;
    test::CurrentFolderGuard cwd;
    test::ScriptedPrompts prompts;
    test::ScriptedWindows windows;
    std::unique_ptr<TForm1> window;

    TForm1& start() {
        InstallFolder(dir.path()).createAll();
        test::installReference(dir, "8;", utf8ToCp1251("495;Москва;1\n"), {{"1", "2,5"}});
        Table calls({}, test::fixedToday);
        test::createCallTable(calls, dir.file("Bases/calls.dbf"),
                              {call("84951234567", "0:01:30"), call("2345678", "0:10:00")});
        calls.close();

        window = std::make_unique<TForm1>(test::FakeSettings(dir.path()), SystemFormats{}, prompts,
                                          windows);
        AppState& state = window->state();
        state.callTable.openForReading(dir.file("Bases/calls.dbf"));
        window->enterDatabaseOpenState();
        window->showCallTable();
        return *window;
    }
};

QString cell(TForm1& w, int row, int column) {
    return w.findChild<QTableView*>("DBGridEh1")->model()->index(row, column).data().toString();
}

}  // namespace

class MainWindowTariffTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::reportPromptFailuresToQtTest(); }
    void init() { m_setup = std::make_unique<Setup>(); }
    void cleanup() { m_setup.reset(); }

    // The local call cost set through its dialog prices the local call; the grid shows the
    // new prices of the table, which is read-only again.
    void localCostThenPricingThroughTheMenu() {
        TForm1& w = s().start();
        double shown = -1;
        s().windows.expectLocalCostDialog([&](double cost, char separator) {
            shown = cost;
            return separator == ',' ? std::optional<double>(1.5) : std::nullopt;
        });
        w.action("N25")->trigger();
        QCOMPARE(shown, 0.0);
        QCOMPARE(w.state().reference.localCallCost(), 1.5);

        QVERIFY(w.action("N30")->isEnabled());
        w.action("N30")->trigger();
        s().windows.verifyAllShown();
        s().prompts.verifyAllShown();
        QCOMPARE(cell(w, 0, 10), QStringLiteral("5"));
        QCOMPARE(cell(w, 0, 12), QStringLiteral("Москва"));
        QCOMPARE(cell(w, 1, 10), QStringLiteral("1,5"));
        QCOMPARE(cell(w, 1, 12), QStringLiteral("Местный"));
        QCOMPARE(w.state().callTable.mode(), CallTable::Mode::Reading);
        QCOMPARE(w.progressBar()->value(), 0);
    }

    // The prefix list opens in the list dialog's prefix mode; its OK saves the memo's lines as
    // the prefix file and the list the next run prices with.
    void prefixListThroughTheMenu() {
        TForm1& w = s().start();
        std::string memo;
        s().windows.expectListFilter(true,
                                     [&](ListFilterModel& model, const SettleFilterDialog& settle) {
                                         memo = model.memoText();
                                         model.setMemoText("810\n8");
                                         QVERIFY(settle(model.ok()));
                                     });
        w.action("N28")->trigger();
        s().windows.verifyAllShown();
        QCOMPARE(memo, std::string("8"));
        QCOMPARE(s().dir.read("Tel_Codes/Country_Codes.txt"), std::string("810;8;"));
        QCOMPARE(w.state().reference.prefixes().size(), std::size_t{2});
    }

    void viewerReportAndCsvOpenThroughTheMenu() {
        TForm1& w = s().start();
        std::size_t codes = 0;
        ReportLabels labels;
        s().windows.expectCodeViewer([&](const std::vector<TnCodes>& rows) { codes = rows.size(); })
            .expectReportPreview(
                [&](const ReportLines&, const ReportLabels& shown) { labels = shown; });
        w.action("N29")->trigger();
        QCOMPARE(codes, std::size_t{1});
        w.action("N21")->trigger();
        QCOMPARE(labels.count, std::string("Всего 2 записей"));

        const std::string csv = s().dir.file("CSV_Files/Default.csv");
        s().prompts.expectSaveFile(csv);
        w.action("CSV1")->trigger();
        s().prompts.verifyAllShown();
        QCOMPARE(s().dir.read("CSV_Files/Default.csv"),
                 std::string("01.03.2003;;0:01:30;101;;84951234567;;;;;;\r\n"
                             "01.03.2003;;0:10:00;101;;2345678;;;;;;\r\n"));
        QVERIFY(!w.action("N22")->isVisible() && !w.action("N22")->isEnabled());
    }

private:
    Setup& s() { return *m_setup; }
    std::unique_ptr<Setup> m_setup;
};

}  // namespace velmora

QTEST_MAIN(velmora::MainWindowTariffTest)
#include "main_window_tariff_test.moc"
