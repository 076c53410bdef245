/*
 * Drives the main window TForm1 end to end through its named actions and widgets, with a new Setup
 * built in init and dropped in cleanup for every test. Each test starts the window with start or
 * startInstalled and scripts the prompts and windows it expects before it triggers an action. It
 * then checks the call label, the grid's rows and widths, the actions' enabled states and the
 * scroll range, and calls verifyAllShown so that a scripted prompt which never came fails the
 * test. The grid and scroll-range numbers follow from the template, log and reference files
 * written into the temporary folder.
 */
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <memory>

#include "dbase/table.h"
#include "gui/application_setup.h"
#include "gui/main_window.h"
#include "gui/support/qt_test_support.h"
#include "platform/codepage.h"
#include "substitution/binding_dialog_model.h"
#include "substitution/substitution_editor_model.h"
#include "substitution/substitution_table.h"
#include "support/current_folder.h"
#include "support/fake_settings.h"
#include "support/fixed_today.h"
#include "support/reference_install.h"
#include "support/scripted_prompts.h"
#include "support/scripted_windows.h"
#include "support/temp_dir.h"
#include "templates/wizard_model.h"

namespace velmora {
namespace {

// A main window over a fresh installation folder, with scripted prompts and windows; the
// current folder that start-up changes is put back before the folder goes.
struct Setup {
    // Members are destroyed in reverse order: the window goes first, before the prompts and
    // windows it was given, then cwd puts the current folder back, and dir is removed last.
    test::TempDir dir;
    test::CurrentFolderGuard cwd;
    test::ScriptedPrompts prompts;
    test::ScriptedWindows windows;
    std::unique_ptr<TForm1> window;

    // Replaces any earlier window. The settings go straight to the constructor, so FakeSettings
    // with no path gives the not-installed start used below.
    TForm1& start(const SettingsStore& settings) {
        window = std::make_unique<TForm1>(settings, SystemFormats{}, prompts, windows);
        return *window;
    }
    /// Installed in dir, with `prefixes` as the prefix file and a small phone code and zone
    /// table.
    TForm1& startInstalled(std::string_view prefixes = "") {
        // Writes the prefix file, one phone code line and the zone pair {"1", "2"};
        // tableCommandsOpenTheirWindows reads that pair back from the zones editor.
        test::installReference(dir, prefixes, "495;Moscow;1\n", {{"1", "2"}});
        return start(test::FakeSettings(dir.path()));
    }
};

// The name must be one of the window's actions; the pointer from action is used without a check.
bool enabled(TForm1& w, const char* name) { return w.action(name)->isEnabled(); }

// A template of two columns (date, extension) and a log of `calls` calls for it.
struct SmallLog {
    std::string atc;
    std::string log;
};

// Creates the installation folders before writing, then one CRLF line per call, all dated
// 15.03.03, with extensions counting up from 100. For example, calls = 3 gives extensions 100, 101
// and 102.
SmallLog smallLog(test::TempDir& dir, int calls) {
    std::string lines;
    InstallFolder(dir.path()).createAll();
    for (int i = 0; i < calls; ++i) lines += "15.03.03 " + std::to_string(100 + i) + "\r\n";
    return {dir.write("ATC/a.atc", "0\n8\n1\n1\n.DD.MM.YY\n9\n3\n4\n0\n"),
            dir.write("Logs/a.log", lines)};
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any test. Prompt failures are routed to QtTest, and the global application
    // is set up before any window exists.
    void initTestCase() {
        test::reportPromptFailuresToQtTest();
        setUpApplication(*qApp);
    }
    // A new Setup per test gives each test its own folder, ports and window; cleanup destroys them
    // before the next test starts.
    void init() { m_setup = std::make_unique<Setup>(); }
    void cleanup() { m_setup.reset(); }

    void opensWithMenuAndStatusAfterCompleteStartup() {
        // The prefixes "8;10;" make the prefix file present, so start-up ends as Complete and not
        // as PrefixFileMissing.
        TForm1& w = s().startInstalled("8;10;");
        QCOMPARE(w.startupOutcome(), StartupOutcome::Complete);
        QVERIFY(w.windowTitle().startsWith(QStringLiteral("Анализатор лог-файлов")));
        QCOMPARE(w.findChild<QLabel*>("Label2")->text(), QStringLiteral("0 Звонков"));
        QCOMPARE(w.findChild<QProgressBar*>("ProgressBar1")->maximum(), 100);
        QCOMPARE(w.progressBar(), w.findChild<QProgressBar*>("ProgressBar1"));
        QVERIFY(w.findChild<QWidget*>("Panel1")->isHidden());

        // Enabled and disabled actions right after a complete start, with no database open.
        for (const char* on : {"N1", "N2", "N3", "N7", "N8", "N9", "N13", "N5", "N6", "N10", "N14",
                               "N24", "N26", "N29", "N27", "N28", "N25"})
            QVERIFY2(enabled(w, on), on);
        for (const char* off :
             {"N16", "N17", "N4", "N12", "N11", "N15", "N18", "N19", "N30", "N20", "N22"})
            QVERIFY2(!enabled(w, off), off);
        QVERIFY(!w.action("N22")->isVisible());
        // N2 belongs to an exclusive action group but starts unchecked.
        QVERIFY(w.action("N2")->actionGroup() && w.action("N2")->actionGroup()->isExclusive());
        QVERIFY(!w.action("N2")->isChecked());
        QCOMPARE(w.action("N24")->menu()->actions().size(), 6);
        QCOMPARE(w.action("N7")->text(), QStringLiteral("Выход"));
    }

    void opensEvenWhenNotInstalledAndExitEnds() {
        // This is scripted before start because the message comes during construction.
        // FakeSettings with no folder leaves the installation unknown.
        s().prompts.expectMessage(
            "Программа установлена некорректно! Пожалуйста переустановите программу", "Сообщение");
        TForm1& w = s().start(test::FakeSettings());
        QCOMPARE(w.startupOutcome(), StartupOutcome::NotInstalled);
        QVERIFY(!w.state().reference.paths().known());
        w.show();
        // N7 still closes the shown window after a failed start.
        w.action("N7")->trigger();
        QVERIFY(!w.isVisible());
        s().prompts.verifyAllShown();
    }

    void opensWhenThePrefixFileIsMissing() {
        // The expected path is built from the temporary folder. Nothing is installed there, so the
        // prefix file is the one reported.
        s().prompts.expectMessage(
            "Файл " + s().dir.path() + "/Tel_Codes/Country_Codes.txt не найден!", "Сообщение");
        TForm1& w = s().start(test::FakeSettings(s().dir.path()));
        QCOMPARE(w.startupOutcome(), StartupOutcome::PrefixFileMissing);
        QCOMPARE(w.findChild<QLabel*>("Label2")->text(), QStringLiteral("0 Звонков"));
        s().prompts.verifyAllShown();
    }

    void commandStatesFollowTheTransitions() {
        TForm1& w = s().startInstalled();

        // The state transitions are called directly here, without going through menu actions.
        w.enterDatabaseOpenState();
        for (const char* on : {"N16", "N17", "N4", "N12", "N15", "N20", "N30"})
            QVERIFY2(enabled(w, on), on);
        QVERIFY(!enabled(w, "N2") && !enabled(w, "N3"));

        // With the bar shown, N18 and N19 are enabled and N16 and N17 are disabled.
        w.setFilterBarShown(true);
        QVERIFY(w.action("N15")->isChecked());
        QVERIFY(!w.findChild<QWidget*>("Panel1")->isHidden());
        QVERIFY(enabled(w, "N18") && enabled(w, "N19") && enabled(w, "N4"));
        QVERIFY(!enabled(w, "N16") && !enabled(w, "N17"));

        // Bindings are switched on before closing, so the check on N11 below shows that closing
        // does not touch that item.
        w.setBindingsState(true);
        // closing while the filter bar is shown hides it and removes the tick
        w.enterNoDatabaseState();
        QVERIFY(!w.action("N15")->isChecked());
        QVERIFY(w.findChild<QWidget*>("Panel1")->isHidden());
        for (const char* off : {"N16", "N17", "N4", "N12", "N30", "N15", "N18", "N19", "N20"})
            QVERIFY2(!enabled(w, off), off);
        QVERIFY(enabled(w, "N2") && enabled(w, "N3"));
        QVERIFY2(enabled(w, "N11"), "closing leaves the bindings' item as it was");

        w.enterDatabaseOpenState();
        w.action("N15")->trigger();  // "Фильтрация..." without its tick: the bar comes
        QVERIFY(w.action("N15")->isChecked());
        QVERIFY(!w.findChild<QWidget*>("Panel1")->isHidden());
        QVERIFY(enabled(w, "N18") && !enabled(w, "N16"));
        w.action("N15")->trigger();  // with its tick: the bar goes
        QVERIFY(!w.action("N15")->isChecked());
        QVERIFY(w.findChild<QWidget*>("Panel1")->isHidden());
        QVERIFY(enabled(w, "N16") && enabled(w, "N17") && enabled(w, "N12"));
        QVERIFY(!enabled(w, "N18") && !enabled(w, "N19"));
    }

    void createOpenAndCloseThroughTheMenu() {
        test::TempDir& dir = s().dir;
        // Only the two dated lines count; "header line" is not imported, so the label reads 2
        // calls.
        const std::string atc = dir.write("ATC/a.atc", "0\n8\n1\n1\n.DD.MM.YY\n9\n3\n4\n0\n");
        const std::string log =
            dir.write("Logs/a.log", "15.03.03 101\r\n16.03.03 102\r\nheader line\r\n");
        InstallFolder(dir.path()).createAll();
        const std::string table = dir.file("Bases/calls.dbf");
        TForm1& w = s().startInstalled();
        test::ScriptedPrompts& prompts = s().prompts;
        auto* grid = w.findChild<QTableView*>("DBGridEh1");
        auto* label = w.findChild<QLabel*>("Label2");

        // The expectations are chained in the order they must come: the table to save, then the
        // template, then the log.
        prompts.expectSaveFile(table).expectOpenFile(atc).expectOpenFile(log);
        w.action("N2")->trigger();
        prompts.verifyAllShown();
        QCOMPARE(label->text(), QStringLiteral("2 Звонков"));
        QCOMPARE(grid->model()->rowCount(), 2);
        // The log's "15.03.03" is shown as "15.03.2003" in column 0, and the extension is in
        // column 3.
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("15.03.2003"));
        QCOMPARE(grid->model()->index(1, 3).data().toString(), QStringLiteral("102"));
        QVERIFY(!enabled(w, "N2") && enabled(w, "N4"));
        // scroll range: all fifteen widths plus 44
        QCOMPARE(w.findChild<QScrollArea*>("ScrollBox1")->widget()->minimumWidth(), 873 + 44);

        // hiding the filter bar switches the call table's record filter off
        w.state().callTable.table().setFilter("In_Num='101'");
        w.state().callTable.table().setFiltered(true);
        // showCallTable refreshes the grid with the record filter, leaving the one row whose
        // extension is 101.
        w.showCallTable();
        QCOMPARE(grid->model()->rowCount(), 1);
        // The first trigger shows the filter bar and the second hides it; hiding turns the filter
        // off, so both rows come back.
        w.action("N15")->trigger();
        w.action("N15")->trigger();
        QVERIFY(!w.state().callTable.table().isFiltered());
        QCOMPARE(grid->model()->rowCount(), 2);

        // The bar is shown again before closing, to check that closing hides it.
        w.action("N15")->trigger();
        w.action("N4")->trigger();
        QCOMPARE(label->text(), QStringLiteral("0 Звонков"));
        QCOMPARE(grid->model()->rowCount(), 0);
        QVERIFY(w.findChild<QWidget*>("Panel1")->isHidden());
        QVERIFY(enabled(w, "N2") && enabled(w, "N3") && !enabled(w, "N4"));
        // With no database open, the range is 16 narrower than when one is open: 873 + 28 against
        // 873 + 44.
        QCOMPARE(w.findChild<QScrollArea*>("ScrollBox1")->widget()->minimumWidth(), 873 + 28);

        // Reopening asks only for the table; the template and log are not asked for again.
        prompts.expectOpenFile(table);
        w.action("N3")->trigger();
        prompts.verifyAllShown();
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(label->text(), QStringLiteral("2 Звонков"));
    }

    // An import that stops at a malformed line leaves a window that tells the truth: the
    // calls kept in the label and the grid, the progress back at 0, the database open.
    void anImportEndingEarlyShowsWhatItKept() {
        test::TempDir& dir = s().dir;
        const std::string atc = dir.write("ATC/a.atc", "0\n8\n1\n1\n.DD.MM.YY\n9\n3\n4\n0\n");
        // The last line ends in "\rX" instead of CRLF, so the import stops after the first two
        // calls.
        const std::string log =
            dir.write("Logs/a.log", "15.03.03 101\r\n16.03.03 102\r\n17.03.03 103\rX");
        InstallFolder(dir.path()).createAll();
        TForm1& w = s().startInstalled();
        test::ScriptedPrompts& prompts = s().prompts;
        prompts.expectSaveFile(dir.file("Bases/calls.dbf"))
            .expectOpenFile(atc)
            .expectOpenFile(log)
            .expectMessage("Не правильный формат лог-файла!", "Ошибка4");
        w.action("N2")->trigger();
        prompts.verifyAllShown();
        QCOMPARE(w.findChild<QLabel*>("Label2")->text(), QStringLiteral("2 Звонков"));
        QCOMPARE(w.findChild<QTableView*>("DBGridEh1")->model()->rowCount(), 2);
        // The last progress value the prompts received.
        QCOMPARE(prompts.progress.back(), 0);
        // The database stays open after the error: N2 is disabled and N16 and N4 are enabled.
        QVERIFY(!enabled(w, "N2") && enabled(w, "N16") && enabled(w, "N4"));
    }

    // The template commands open the wizard through the windows port, in its mode and on the
    // installation folder; nothing runs modally here.
    void templateCommandsOpenTheWizard() {
        TForm1& w = s().startInstalled();
        std::string folder;
        // Two wizards are expected in this order; the second records the folder root it was given.
        s().windows.expectTemplateWizard(WizardMode::NewTemplate)
            .expectTemplateWizard(WizardMode::EditTemplate,
                                  [&](const InstallFolder& f) { folder = f.root(); });
        // Each trigger only records an open window with the scripted ports, so the test does not
        // block.
        w.action("N9")->trigger();
        w.action("N13")->trigger();
        s().windows.verifyAllShown();
        QCOMPARE(s().windows.opened.size(), std::size_t{2});
        QCOMPARE(folder, s().dir.path());
    }

    // A binding swaps the substituted column in place of its source with the slot's width,
    // shows the slot's texts, outlasts closing and opening the database and is undone by
    // "Отменить привязку...".
    void bindingSwapsTheGridColumns() {
        test::TempDir& dir = s().dir;
        const std::string atc = dir.write("ATC/a.atc", "0\n8\n1\n1\n.DD.MM.YY\n9\n3\n4\n0\n");
        const std::string log = dir.write("Logs/a.log", "15.03.03 101\r\n16.03.03 102\r\n");
        const std::string names = dir.file("names.dbf");
        // The substitution table has one pair, key 101 with its text in cp1251, and is dated with
        // the fixed today.
        writePairs(names, {{"101", utf8ToCp1251("Бухгалтерия")}}, PairWrite::Replace,
                   test::fixedToday);
        InstallFolder(dir.path()).createAll();
        const std::string table = dir.file("Bases/calls.dbf");
        TForm1& w = s().startInstalled();
        test::ScriptedPrompts& prompts = s().prompts;
        test::ScriptedWindows& windows = s().windows;
        auto* grid = w.findChild<QTableView*>("DBGridEh1");
        auto* range = w.findChild<QScrollArea*>("ScrollBox1")->widget();
        // Both binding items are disabled while no database is open.
        QVERIFY(!enabled(w, "N12") && !enabled(w, "N11"));

        prompts.expectSaveFile(table).expectOpenFile(atc).expectOpenFile(log);
        w.action("N2")->trigger();
        QVERIFY(enabled(w, "N12"));
        grid->setColumnWidth(3, 110);  // the source column's own width, kept while hidden
        // Recomputes the range after the width change, so rangeBefore counts the source column at
        // 110.
        w.updateScrollRange(true);
        const int rangeBefore = range->minimumWidth();

        // The dialog callback chooses the first slot, points it at names.dbf and confirms.
        windows.expectBindingDialog(false, [&](BindingDialogModel& dialog, BindingSlots& bindings,
                                               const SystemFormats& formats) {
            dialog.chooseItem(0);
            dialog.setTablePath(names);
            dialog.confirm(prompts, bindings, formats);
        });
        w.action("N12")->trigger();
        windows.verifyAllShown();
        QVERIFY(enabled(w, "N11"));
        QVERIFY(grid->isColumnHidden(3));
        QVERIFY(!grid->isColumnHidden(4));
        // The substituted column takes the slot's width of 99.
        QCOMPARE(grid->columnWidth(4), 99);
        QCOMPARE(grid->model()->index(0, 4).data().toString(), QStringLiteral("Бухгалтерия"));
        // Extension 102 has no key in the table, so its substituted cell is empty.
        QCOMPARE(grid->model()->index(1, 4).data().toString(), QString());
        // The range covers the columns as shown: the slot's 99 in place of the source's 110.
        QCOMPARE(range->minimumWidth(), rangeBefore - 11);
        grid->setColumnWidth(4, 40);  // the slot's width is the substituted column's minimum
        QCOMPARE(grid->columnWidth(4), 99);
        grid->setColumnWidth(4, 150);  // and it has no maximum
        QCOMPARE(grid->columnWidth(4), 150);

        // The binding outlasts closing: N11 stays enabled, and after reopening column 3 is still
        // hidden and the texts are still shown.
        w.action("N4")->trigger();
        QVERIFY(enabled(w, "N11"));
        prompts.expectOpenFile(table);
        w.action("N3")->trigger();
        QVERIFY(grid->isColumnHidden(3));
        QCOMPARE(grid->model()->index(0, 4).data().toString(), QStringLiteral("Бухгалтерия"));

        // The second dialog is opened with true, and confirming the first item without a table
        // path undoes the binding.
        windows.expectBindingDialog(true, [&](BindingDialogModel& dialog, BindingSlots& bindings,
                                              const SystemFormats& formats) {
            dialog.chooseItem(0);
            dialog.confirm(prompts, bindings, formats);
        });
        w.action("N11")->trigger();
        QVERIFY(!enabled(w, "N11"));
        QVERIFY(!grid->isColumnHidden(3));
        QVERIFY(grid->isColumnHidden(4));
        // The source column gets back its own width of 110, and the range returns to its value
        // before the binding.
        QCOMPARE(grid->columnWidth(3), 110);
        QCOMPARE(range->minimumWidth(), rangeBefore);
        prompts.verifyAllShown();
    }

    // The other commands of this menu and the reference data's editors open their windows
    // through the port, in their modes.
    void tableCommandsOpenTheirWindows() {
        TForm1& w = s().startInstalled();
        std::vector<KeyValue> zones;
        // The two editors are expected in this order; the Zones one copies out the pairs it was
        // opened with.
        s().windows.expectSubstitutionEditor(EditorMode::NewTable)
            .expectSubstitutionEditor(EditorMode::Zones,
                                      [&](SubstitutionEditorModel& editor, const EditorSaving&) {
                                          zones = editor.pairs();
                                      });
        w.action("N6")->trigger();
        // nullopt scripts a cancelled file dialog, so N10 opens no editor and the next expected
        // window is still the Zones one.
        s().prompts.expectOpenFile(std::nullopt);
        w.action("N10")->trigger();  // no table chosen: no window
        w.action("N27")->trigger();
        s().prompts.expectOpenFile(std::nullopt);
        w.action("N26")->trigger();
        s().windows.verifyAllShown();
        s().prompts.verifyAllShown();
        // The zones editor was opened on the zone pair installed by startInstalled.
        QCOMPARE(zones, (std::vector<KeyValue>{{"1", "2"}}));
    }

    void columnWidthsStayWithinTheirLimits() {
        TForm1& w = s().startInstalled();
        auto* grid = w.findChild<QTableView*>("DBGridEh1");
        // Column 0 is capped at 80 and column 3 cannot go below 99. Column 4, the substituted
        // column, starts hidden.
        grid->setColumnWidth(0, 200);
        QCOMPARE(grid->columnWidth(0), 80);
        grid->setColumnWidth(3, 10);
        QCOMPARE(grid->columnWidth(3), 99);
        QVERIFY(grid->isColumnHidden(4));
        QCOMPARE(grid->model()->headerData(4, Qt::Horizontal).toString(),
                 QStringLiteral("Внутренний номер"));
    }

    // At the header's font, with the header's margins, every title fits its column: none is
    // cut ("Знутренний номер"), and a selected row does not make the titles bold.
    void columnTitlesFitTheirWidths() {
        TForm1& w = s().startInstalled();
        auto* grid = w.findChild<QTableView*>("DBGridEh1");
        QHeaderView* header = grid->horizontalHeader();
        const QFontMetrics metrics(header->font());
        // The header margin is added on both sides of the title.
        const int margins =
            2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        int shown = 0;
        for (int c = 0; c < header->count(); ++c) {
            // Only shown columns are checked; 12 of them are checked in all.
            if (grid->isColumnHidden(c)) continue;
            ++shown;
            const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
            const int needed = metrics.horizontalAdvance(title) + margins;
            QVERIFY2(needed <= header->sectionSize(c),
                     qPrintable(QStringLiteral("%1: %2 > %3")
                                    .arg(title)
                                    .arg(needed)
                                    .arg(header->sectionSize(c))));
        }
        QCOMPARE(shown, 12);
        // With section highlighting off, a selected row does not change the titles.
        QVERIFY(!header->highlightSections());
    }

    // The grid's vertical scroll bar stands outside the sideways-scrolling box, so it stays in
    // the window however narrow the window is, and it scrolls the grid.
    void gridScrollBarStaysInViewInANarrowWindow() {
        // Eighty calls are more rows than a 300-pixel-high window shows, so the grid needs its
        // vertical bar.
        const SmallLog files = smallLog(s().dir, 80);
        TForm1& w = s().startInstalled();
        s().prompts.expectSaveFile(s().dir.file("Bases/calls.dbf"))
            .expectOpenFile(files.atc)
            .expectOpenFile(files.log);
        w.action("N2")->trigger();
        // 400 pixels is narrower than the scroll range, so the box shows its horizontal bar.
        w.resize(400, 300);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        auto* bar = w.findChild<QScrollBar*>("GridScrollBar");
        auto* grid = w.findChild<QTableView*>("DBGridEh1");
        auto* box = w.findChild<QScrollArea*>("ScrollBox1");
        QVERIFY(bar->isVisible());
        QVERIFY(box->horizontalScrollBar()->isVisible());
        // The bar's rectangle in window coordinates must lie inside the window.
        const QRect barInWindow(bar->mapTo(&w, QPoint(0, 0)), bar->size());
        QVERIFY(w.rect().contains(barInWindow));
        // The outer bar and the grid's own vertical bar are kept in step in both directions.
        QCOMPARE(bar->maximum(), grid->verticalScrollBar()->maximum());
        bar->setValue(bar->maximum());
        QCOMPARE(grid->verticalScrollBar()->value(), bar->maximum());
        grid->verticalScrollBar()->setValue(3);
        QCOMPARE(bar->value(), 3);
        // The scroll range holds the grid and its scroll bar, as when the bar was inside.
        QCOMPARE(box->widget()->minimumWidth() + bar->parentWidget()->width(), 873 + 44);
    }

    // `velmora TABLE`: the table opens as with "Открыть...", messages included.
    void opensTheTableGivenAtStart() {
        const SmallLog files = smallLog(s().dir, 3);
        const std::string table = s().dir.file("Bases/calls.dbf");
        TForm1& w = s().startInstalled();
        test::ScriptedPrompts& prompts = s().prompts;
        prompts.expectSaveFile(table).expectOpenFile(files.atc).expectOpenFile(files.log);
        // N2 creates the table and its files and N4 closes it, so openTable finds them on disk.
        w.action("N2")->trigger();
        w.action("N4")->trigger();

        // Opens without asking for a path and restores the table's template, as "Открыть..." does.
        w.openTable(table);
        QCOMPARE(w.findChild<QTableView*>("DBGridEh1")->model()->rowCount(), 3);
        QCOMPARE(w.findChild<QLabel*>("Label2")->text(), QStringLiteral("3 Звонков"));
        QVERIFY(enabled(w, "N4") && !enabled(w, "N3"));
        QVERIFY(w.state().currentTemplate.has_value());
        w.action("N4")->trigger();

        const std::string missing = s().dir.file("Bases/none.dbf");
        prompts.expectMessage("Файл " + missing + " не найден!", "Сообщение");
        w.openTable(missing);
        // With its .prm file removed, the table fails to open with a message naming that file, and
        // the window stays in the closed state.
        std::filesystem::remove(s().dir.file("Bases/calls.prm"));
        prompts.expectMessage("Файл " + s().dir.file("Bases/calls.prm") + " не найден!",
                              "Сообщение");
        w.openTable(table);
        prompts.verifyAllShown();
        QVERIFY(!w.state().callTable.isOpen());
        QVERIFY(enabled(w, "N3") && !enabled(w, "N4"));
    }

    void callCountLabel() {
        TForm1& w = s().startInstalled();
        // The count is shown without digit grouping.
        w.setCallCount(1234567);
        QCOMPARE(w.findChild<QLabel*>("Label2")->text(), QStringLiteral("1234567 Звонков"));
    }

private:
    // Valid only between init and cleanup, while m_setup holds a Setup.
    Setup& s() { return *m_setup; }
    std::unique_ptr<Setup> m_setup;
};

}  // namespace velmora

// QTEST_MAIN creates the application and runs the slots; the .moc include is needed because the
// Q_OBJECT class is in this file.
QTEST_MAIN(velmora::MainWindowTest)
#include "main_window_test.moc"
