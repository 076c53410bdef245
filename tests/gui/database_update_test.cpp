// "Обновить..." and "Обновить из..." through the main window's menu: the grid, the call count
// label and the progress bar after each, and both commands out of reach while the filter bar
// is shown. The commands' own rules are tested in tests/commands/database_update_test.cpp.
#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QTableView>
#include <QTest>
#include <fstream>
#include <memory>

#include "gui/main_window.h"
#include "gui/support/qt_test_support.h"
#include "support/current_folder.h"
#include "support/fake_settings.h"
#include "support/reference_install.h"
#include "support/scripted_prompts.h"
#include "support/scripted_windows.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// A main window with a call database of two calls made through "Создать...".
struct Setup {
    test::TempDir dir;
    test::CurrentFolderGuard cwd;
    test::ScriptedPrompts prompts;
    test::ScriptedWindows windows;
    std::unique_ptr<TForm1> window;
    std::string log;

    Setup() {
        InstallFolder(dir.path()).createAll();
        test::installReference(dir, "8;", "495;Moscow;1\n", {{"1", "2"}});
        const std::string atc = dir.write("ATC/a.atc", "0\n8\n1\n1\n.DD.MM.YY\n9\n3\n4\n0\n");
        log = dir.write("Logs/a.log", "15.03.03 101\r\n16.03.03 102\r\n");
        window = std::make_unique<TForm1>(test::FakeSettings(dir.path()), SystemFormats{}, prompts,
                                          windows);
        prompts.expectSaveFile(dir.file("Bases/calls.dbf")).expectOpenFile(atc).expectOpenFile(log);
        window->action("N2")->trigger();
    }

    int rows() const { return window->findChild<QTableView*>("DBGridEh1")->model()->rowCount(); }
    QString count() const { return window->findChild<QLabel*>("Label2")->text(); }
    int progress() const { return window->findChild<QProgressBar*>("ProgressBar1")->value(); }
    QString cell(int row, int column) const {
        auto* model = window->findChild<QTableView*>("DBGridEh1")->model();
        return model->index(row, column).data().toString();
    }
};

}  // namespace

class DatabaseUpdateWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::reportPromptFailuresToQtTest(); }
    void init() { m_setup = std::make_unique<Setup>(); }
    void cleanup() { m_setup.reset(); }

    void updateShowsTheNewCalls() {
        Setup& s = *m_setup;
        QCOMPARE(s.count(), QStringLiteral("2 Звонков"));

        s.prompts.expectMessage("Файл лога не обновлялся!", "Сообщение");
        s.window->action("N16")->trigger();
        s.prompts.verifyAllShown();
        QCOMPARE(s.rows(), 2);

        std::ofstream(s.log, std::ios::binary | std::ios::app) << "17.03.03 103\r\n18.03.03 1";
        s.window->action("N16")->trigger();
        s.prompts.verifyAllShown();
        QCOMPARE(s.rows(), 3);
        QCOMPARE(s.cell(2, 3), QStringLiteral("103"));
        QCOMPARE(s.count(), QStringLiteral("3 Звонков"));
        QCOMPARE(s.progress(), 0);
        QVERIFY(!s.prompts.progress.empty());
        QVERIFY(s.window->action("N16")->isEnabled() && s.window->action("N4")->isEnabled());
    }

    void updateFromAddsAChosenLog() {
        Setup& s = *m_setup;
        const std::string other = s.dir.write("Logs/b.log", "20.03.03 201\r\n21.03.03 202\r\n");
        s.prompts.expectOpenFile(other);
        s.window->action("N17")->trigger();
        s.prompts.verifyAllShown();
        QCOMPARE(s.rows(), 4);
        QCOMPARE(s.cell(3, 3), QStringLiteral("202"));
        QCOMPARE(s.count(), QStringLiteral("4 Звонков"));
        QCOMPARE(s.progress(), 0);

        s.prompts.expectOpenFile(std::nullopt);  // cancelled: nothing changes
        s.window->action("N17")->trigger();
        s.prompts.verifyAllShown();
        QCOMPARE(s.rows(), 4);
        QVERIFY(s.window->state().callTable.mode() == CallTable::Mode::Reading);
    }

    // An error ends the command in the error box; the window still shows the table.
    void aDamagedCompanionFileIsAnErrorAndTheTableStaysShown() {
        Setup& s = *m_setup;
        s.dir.write("Bases/calls.prm", "3 ab");
        s.prompts.expectError("поврежден");
        s.window->action("N16")->trigger();
        s.prompts.verifyAllShown();
        QCOMPARE(s.rows(), 2);
        QCOMPARE(s.count(), QStringLiteral("2 Звонков"));
    }

    // While the filter bar is shown neither command can be chosen; a prompt would fail here.
    void notWhileTheFilterBarIsShown() {
        Setup& s = *m_setup;
        s.window->action("N15")->trigger();
        QVERIFY(!s.window->action("N16")->isEnabled());
        QVERIFY(!s.window->action("N17")->isEnabled());
        std::ofstream(s.log, std::ios::binary | std::ios::app) << "17.03.03 103\r\n";
        s.window->action("N16")->trigger();
        s.window->action("N17")->trigger();
        QCOMPARE(s.rows(), 2);

        s.window->action("N15")->trigger();
        s.window->action("N16")->trigger();
        QCOMPARE(s.rows(), 3);
    }

private:
    std::unique_ptr<Setup> m_setup;
};

}  // namespace velmora

QTEST_MAIN(velmora::DatabaseUpdateWindowTest)
#include "database_update_test.moc"
