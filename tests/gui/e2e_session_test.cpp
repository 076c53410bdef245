// A whole session on the demo installation, driven through the real main window and the real
// dialogs as a person would: create a call database from a demo log through its template,
// bind the departments table, show the filter bar, filter a date range without weekends and a
// number mask, price the calls, export them, look at the report, update after the exchange
// wrote more calls, leave. The demo installation is the one scripts/install-demo.sh makes.
//
// With VELMORA_SCREENSHOTS set to a folder, the screen is saved there at the moments the
// README shows (scripts/screenshots.sh runs it under xvfb-run and openbox).
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <fstream>
#include <memory>

#include "gui/application_setup.h"
#include "gui/main_window.h"
#include "gui/qt_prompts.h"
#include "gui/qt_windows.h"
#include "gui/support/modal_script.h"
#include "gui/support/widget_input.h"
#include "support/current_folder.h"
#include "support/external_tool.h"
#include "support/fake_settings.h"
#include "support/source_paths.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// Calls the exchange writes after the database was made: three long-distance calls of the
// accounting department (one on a Saturday) and a local one.
constexpr const char* kLaterCalls =
    "30/10/25 18:02:11 00:04:05 0103 002 84957771122\r\n"
    "31/10/25 09:15:00 00:00:40 0104 001 84991234567\r\n"
    "25/10/25 11:00:00 00:10:00 0103 002 84957771122\r\n"
    "31/10/25 09:20:00 00:01:00 0104 001 5551234\r\n";

// October 2025's weekday calls to numbers beginning with 849 in the office log.
constexpr int kFiltered = 32;
// The calls of the accounting department to numbers beginning with 8 in the office log.
constexpr int kAccountingLongDistance = 175;

}  // namespace

// The program as main() puts it together: real prompts and windows over the main window.
struct Program {
    test::CurrentFolderGuard cwd;
    test::FakeSettings settings;
    QtPrompts prompts;
    QtWindows windows{prompts};
    TForm1 window{settings, SystemFormats{}, prompts, windows};

    explicit Program(const std::string& home) : settings(home) {
        prompts.setWindow(&window, window.progressBar());
        windows.setParent(&window);
        window.setFilterWait([] {});
        window.resize(1100, 640);
        window.show();
    }
};

class EndToEndSessionTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        setUpApplication(*qApp);
        const std::string command =
            "XDG_CONFIG_HOME=" + test::shellQuoted(m_dir.file("config")) +
            " BUILD_DIR=" + test::shellQuoted(VELMORA_BUILD_DIR) + " " +
            test::shellQuoted(std::string(VELMORA_SOURCE_DIR) + "/scripts/install-demo.sh") + " " +
            test::shellQuoted(home()) + " 2>&1";
        const test::ToolResult installed = test::runTool(command);
        QVERIFY2(installed.status == 0, installed.output.c_str());
    }

    void sessionFromCreateToExit() {
        Program program(home());
        QVERIFY(QTest::qWaitForWindowExposed(&program.window));
        QCOMPARE(program.window.startupOutcome(), StartupOutcome::Complete);
        m_window = &program.window;

        // Each part goes on from where the one before left the window.
        for (void (EndToEndSessionTest::*part)() :
             {&EndToEndSessionTest::createDatabase, &EndToEndSessionTest::bindDepartments,
              &EndToEndSessionTest::filterOctoberWeekdaysByMask, &EndToEndSessionTest::priceCalls,
              &EndToEndSessionTest::exportCsv, &EndToEndSessionTest::prepareReport,
              &EndToEndSessionTest::summarise, &EndToEndSessionTest::updateAfterTheLogGrew}) {
            (this->*part)();
            if (QTest::currentTestFailed()) return;
        }

        program.window.action("N7")->trigger();
        QVERIFY(!program.window.isVisible());
        m_window = nullptr;
    }

    // The commands that read the installation's files without a database: each opens its
    // window on the demo's files, with no message about a missing one.
    void templateAndReferenceWindowsOpen() {
        Program program(home());
        QVERIFY(QTest::qWaitForWindowExposed(&program.window));
        QCOMPARE(program.window.startupOutcome(), StartupOutcome::Complete);
        m_window = &program.window;

        m_script.then("template wizard", [this](QWidget* modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("TForm2"));
            QTest::mouseClick(modal->findChild<QPushButton*>("Button1"), Qt::LeftButton);
            // The call-information column: the fifth item, read through five parameters.
            for (int item = 1; item < 5; ++item)
                QTest::mouseClick(modal->findChild<QPushButton*>("Button2"), Qt::LeftButton);
            QVERIFY(modal->findChild<QWidget*>("GroupBox1")->isVisible());
            QCOMPARE(modal->findChild<QListWidget*>("ListBox1")->count(), 5);
            screenshot("tour_wizard", modal);
            static_cast<QDialog*>(modal)->reject();
        });
        m_script.chooseFile("Выбирите шаблон базы данных", path("ATC/warehouse.atc"));
        run("N13");

        for (const auto& [command, window] : {std::pair{"N29", "TForm12"},
                                              {"N27", "TForm9"},
                                              {"N28", "TForm6"},
                                              {"N25", "TForm11"}}) {
            m_script.then(window, [expected = QString(window)](QWidget* modal) {
                QCOMPARE(modal->objectName(), expected);
                static_cast<QDialog*>(modal)->reject();
            });
            run(command);
        }
        m_script.chooseFile("Введите название текстового файла", path("Tel_Codes/codes.txt"));
        // The import replaces the phone code table quietly: no window at all.
        run("N26");
        m_window = nullptr;
    }

private:
    std::string home() const { return m_dir.file("Velmora"); }
    QString path(const char* name) const { return q(home() + "/" + name); }
    QString callCount() const { return m_window->findChild<QLabel*>("Label2")->text(); }
    int gridRows() const {
        return m_window->findChild<QTableView*>("DBGridEh1")->model()->rowCount();
    }
    QComboBox* filterList(int number) const {
        return m_window->findChild<QComboBox*>(QStringLiteral("ComboBox%1").arg(number));
    }

    /// Runs the menu command `name`, answering its windows with the steps queued on m_script;
    /// fails on a window no step expected and on a step no window came for.
    void run(const char* name) {
        QAction* action = m_window->action(name);
        QVERIFY2(action->isEnabled(), name);
        action->trigger();
        const QStringList problems = m_script.takeProblems();
        QVERIFY2(problems.isEmpty(), qPrintable(QString(name) + ": " + problems.join("; ")));
    }

    /// Saves the screen under `window`, its frame included, when screenshots are asked for.
    void screenshot(const char* name, QWidget* window) {
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOTS");
        if (folder.isEmpty()) return;
        QTest::qWait(300);
        const QRect frame = window->frameGeometry();
        QGuiApplication::primaryScreen()
            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
            .save(folder + "/" + name + ".png");
    }

    void createDatabase() {
        m_script.chooseFile("Введите имя создаваемой базы телефонных звонков",
                            path("Bases/session.dbf"));
        m_script.chooseFile("Выбирите шаблон базы данных", path("ATC/office.atc"));
        m_script.chooseFile("Выбирите лог файл для загрузки в базу", path("Logs/office.log"));
        run("N2");
        QCOMPARE(callCount(), QStringLiteral("4000 Звонков"));
        QVERIFY(m_window->action("N16")->isEnabled());
        QCOMPARE(gridRows(), 4000);
    }

    void bindDepartments() {
        m_script.then("binding dialog", [this](QWidget* modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("TForm10"));
            test::chooseEntry(modal->findChild<QComboBox*>("ComboBox1"), 0);
            test::typeText(modal->findChild<QLineEdit*>("Edit1"), path("Tables/Отделы.dbf"));
            QTest::mouseClick(modal->findChild<QPushButton*>("Button2"), Qt::LeftButton);
        });
        run("N12");
        QVERIFY(m_window->action("N11")->isEnabled());
        // The first call is made from extension 0113, the transport department's.
        QAbstractItemModel* grid = m_window->findChild<QTableView*>("DBGridEh1")->model();
        QStringList first;
        for (int column = 0; column < grid->columnCount(); ++column)
            first << grid->index(0, column).data().toString();
        QVERIFY2(first.contains(QStringLiteral("Транспортный отдел")), qPrintable(first.join('|')));
    }

    void filterOctoberWeekdaysByMask() {
        run("N15");
        QVERIFY(m_window->findChild<QWidget*>("Panel1")->isVisible());
        m_script.then("date filter", [](QWidget* modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("TForm3"));
            const char* fields[][2] = {{"Edit1", "01"}, {"Edit2", "10"}, {"Edit3", "2025"},
                                       {"Edit4", "31"}, {"Edit5", "10"}, {"Edit6", "2025"}};
            for (const auto& [edit, text] : fields)
                test::typeText(modal->findChild<QLineEdit*>(edit), text);
            for (const char* weekend : {"CheckBox6", "CheckBox7"}) {
                auto* box = modal->findChild<QCheckBox*>(weekend);
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
            }
            QTest::mouseClick(modal->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        });
        test::chooseEntry(filterList(1), 1);
        m_script.then("mask filter", [](QWidget* modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("TForm7"));
            test::typeText(modal->findChild<QLineEdit*>("Edit1"), "849%");
            QTest::mouseClick(modal->findChild<QPushButton*>("Button2"), Qt::LeftButton);
        });
        test::chooseEntry(filterList(6), 1);
        const QStringList problems = m_script.takeProblems();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        QCOMPARE(callCount(), QStringLiteral("%1 Звонков").arg(kFiltered));
    }

    void priceCalls() {
        run("N30");
        QCOMPARE(gridRows(), kFiltered);
        screenshot("tour_main_window", m_window);
    }

    void exportCsv() {
        m_script.chooseFile("Импортирование в CSV", path("CSV_Files/session.csv"));
        run("CSV1");
        QFile written(path("CSV_Files/session.csv"));
        QFile expected(QStringLiteral(VELMORA_TEST_DATA "/e2e_session.csv"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QFile::remove("/tmp/e2e_actual.csv");
        QFile::copy(written.fileName(), "/tmp/e2e_actual.csv");
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), expected.readAll());
    }

    void prepareReport() {
        m_script.then("report preview", [this](QWidget* modal) {
            QVERIFY2(qobject_cast<QPrintPreviewDialog*>(modal),
                     qPrintable(test::describeModal(modal)));
            screenshot("tour_report", modal);
            static_cast<QDialog*>(modal)->reject();
        });
        run("N21");
    }

    void summarise() {
        m_script.then("summary window", [this](QWidget* modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("SummaryWindow"));
            const QString shown = modal->findChild<QLabel*>("Label1")->text();
            QVERIFY2(shown.startsWith(QStringLiteral("Звонков: %1,").arg(kFiltered)),
                     qPrintable(shown));
            screenshot("tour_summary", modal);
            QTest::mouseClick(modal->findChild<QPushButton*>("Button3"), Qt::LeftButton);
        });
        run("N31");
    }

    void updateAfterTheLogGrew() {
        std::ofstream(home() + "/Logs/office.log", std::ios::binary | std::ios::app) << kLaterCalls;
        // A table is updated with the filter bar hidden, which shows all calls again.
        run("N15");
        QCOMPARE(gridRows(), 4000);
        run("N16");
        QCOMPARE(callCount(), QStringLiteral("4004 Звонков"));
        // The saved filter of the demo shows the new calls of the accounting department too.
        run("N15");
        m_script.chooseFile("Введите имя файла параметров фильтрации",
                            path("Filters/Межгород бухгалтерии.ftr"));
        run("N19");
        QCOMPARE(filterList(6)->currentText(), QStringLiteral("Маска..."));
        // Three of the new calls are the department's to numbers beginning with 8.
        QCOMPARE(gridRows(), kAccountingLongDistance + 3);
    }

    test::TempDir m_dir;
    test::ModalScript m_script;
    TForm1* m_window = nullptr;
};

}  // namespace velmora

QTEST_MAIN(velmora::EndToEndSessionTest)
#include "e2e_session_test.moc"
