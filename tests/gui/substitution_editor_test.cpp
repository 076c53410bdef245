// The key/value table editor's wiring: grid edits, buttons and keys reach the model and the
// window shows its view. The rules themselves are tested on the model (tests/substitution).

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "gui/substitution_editor.h"
#include "gui/support/qt_test_support.h"
#include "gui/support/widget_input.h"
#include "platform/codepage.h"
#include "support/dbf_tools.h"
#include "support/fixed_today.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// One editor window over its model, shown offscreen.
struct Rig {
    // The model is built from the mode and rows. The window gets the model, the fixed today and
    // the zone writer, and the rig's prompts.
    Rig(EditorMode mode, const std::vector<KeyValue>& rows, ZonesWriter zones = {})
        : model(mode, rows),
          window(std::make_unique<TForm9>(model, EditorSaving{test::fixedToday, std::move(zones)},
                                          prompts)) {
        window->show();
        window->activateWindow();
        // A window that is not active only warns here; the key presses that follow are what would
        // fail.
        if (!QTest::qWaitForWindowActive(window.get())) qWarning("editor window not active");
    }

    QTableWidget* grid() const { return window->findChild<QTableWidget*>("ValueListEditor1"); }
    QPushButton* button(const char* name) const {
        return window->findChild<QPushButton*>(QLatin1String(name));
    }
    QString cell(int row, int column) const {
        const QTableWidgetItem* item = grid()->item(row, column);
        // A cell that was never filled has no item and reads as an empty string.
        return item ? item->text() : QString();
    }

    // Clicks a cell, opens its editor with F2, types the text and presses Enter.
    void type(int row, int column, const QString& text) const {
        QTableWidget* g = grid();
        const QRect rect = g->visualRect(g->model()->index(row, column));
        // The click makes the cell current, so F2 opens the editor on that cell.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::keyClick(g, Qt::Key_F2);
        // The cell editor takes focus, so the focus widget is its line edit. On failure, QVERIFY
        // returns only from this helper.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY2(editor, "no cell editor opened");
        // Selecting all first makes the typed text replace the cell's text.
        editor->selectAll();
        test::typeText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the grid takes an edit on Enter by a queued call
    }

    // These are declared before window, so they are built before it and outlive it.
    test::TempDir dir;
    test::ScriptedPrompts prompts;
    SubstitutionEditorModel model;
    std::unique_ptr<TForm9> window;
};

}  // namespace

class SubstitutionEditorTest : public QObject {
    Q_OBJECT
private slots:
    // Prompt failures are reported through QtTest once, for every test in this class.
    void initTestCase() { test::reportPromptFailuresToQtTest(); }

    // A table typed cell by cell, a repeated key refused on the spot, saved with "ОК".
    void aNewTableIsTypedAndSaved() {
        Rig rig(EditorMode::NewTable, {});
        QTableWidget* grid = rig.grid();
        QCOMPARE(rig.window->windowTitle(), QStringLiteral("Создание таблицы"));
        // The two column widths, 176 + 174 = 350, fit the 356-wide window.
        QCOMPARE(rig.window->size(), QSize(356, 459));
        QCOMPARE(grid->height(), 352);
        QCOMPARE(grid->columnWidth(0), 176);
        QCOMPARE(grid->columnWidth(1), 174);
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Заменяемая строка"));
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Заменяющая строка"));
        // Button2 starts disabled in an empty new table.
        QVERIFY(!rig.button("Button2")->isEnabled());

        rig.type(0, 0, QStringLiteral("101"));
        rig.type(0, 1, QStringLiteral("Бухгалтерия"));
        // Button1 adds a second row and makes it current, which enables Button2.
        QTest::mouseClick(rig.button("Button1"), Qt::LeftButton);
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->currentRow(), 1);
        QVERIFY(rig.button("Button2")->isEnabled());

        // The message names the key's row counted from 1, here the first row. The refused key is
        // cleared from the cell.
        rig.prompts.expectMessage(
            "Ключ \"101\" уже есть в строке 1. Ключи таблицы не должны повторяться.", "Сообщение");
        rig.type(1, 0, QStringLiteral("101"));
        rig.prompts.verifyAllShown();
        QCOMPARE(rig.cell(1, 0), QString());
        rig.type(1, 0, QStringLiteral("102"));
        rig.type(1, 1, QStringLiteral("Склад"));

        const std::string table = rig.dir.file("names.dbf");
        // The save dialog is scripted with the table's path, and the file is read back with
        // dbfread in the order the rows were typed.
        rig.prompts.expectSaveFile(table);
        QTest::mouseClick(rig.button("Button3"), Qt::LeftButton);
        rig.prompts.verifyAllShown();
        QCOMPARE(rig.window->result(), int(QDialog::Accepted));
        QVERIFY(!rig.window->isVisible());
        QCOMPARE(rig.model.outcome(), EditorOutcome::Saved);
        const test::DbfreadTable read = test::readWithDbfread(table);
        QVERIFY2(read.ok, read.output.c_str());
        QCOMPARE(read.rows, (Rows{{"101", "Бухгалтерия"}, {"102", "Склад"}}));
    }

    // The grid's own keys add and delete rows; "Отмена" writes nothing.
    void keysAddAndDeleteRowsAndCancelWritesNothing() {
        Rig rig(EditorMode::OpenTable, {{"101", "a"}, {"102", "b"}});
        QTableWidget* grid = rig.grid();
        QCOMPARE(rig.window->windowTitle(), QStringLiteral("Редактирование таблицы"));
        QCOMPARE(rig.cell(1, 1), QStringLiteral("b"));
        QVERIFY(rig.button("Button2")->isEnabled());

        grid->setFocus();
        grid->setCurrentCell(1, 0);
        // Insert adds a row, giving three rows.
        QTest::keyClick(grid, Qt::Key_Insert);
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(rig.model.selectedRow(), 3);
        // Ctrl+Delete removes the current row, and the current row stays at 1.
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->currentRow(), 1);
        // Button2 removes the current row, the one with key 102, leaving only key 101.
        QTest::mouseClick(rig.button("Button2"), Qt::LeftButton);
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(rig.cell(0, 0), QStringLiteral("101"));

        // Button4 rejects the dialog, and no save dialog is recorded.
        QTest::mouseClick(rig.button("Button4"), Qt::LeftButton);
        QCOMPARE(rig.window->result(), int(QDialog::Rejected));
        QCOMPARE(rig.model.outcome(), EditorOutcome::Cancelled);
        QVERIFY(rig.prompts.saveChoices.empty());
    }

    // Zones mode shows its titles and hands the pairs to the zone table's confirmation; a
    // refusal keeps the window open, Esc then closes it.
    void zonesModeConfirmsThroughTheZoneTable() {
        std::vector<std::vector<KeyValue>> handed;
        bool accept = false;
        // The zones writer records every list of pairs it is handed and returns accept, so the
        // test controls whether it refuses.
        Rig rig(EditorMode::Zones, {{"1", "2,5"}}, [&](const std::vector<KeyValue>& pairs) {
            handed.push_back(pairs);
            return accept;
        });
        QCOMPARE(rig.window->windowTitle(), QStringLiteral("Редактирование таблицы зон"));
        QCOMPARE(rig.grid()->horizontalHeaderItem(0)->text(), QStringLiteral("Номер зоны"));
        QCOMPARE(rig.grid()->horizontalHeaderItem(1)->text(), QStringLiteral("Коофициент"));
        rig.type(0, 1, QStringLiteral("3"));

        // With accept false, the writer refuses {"1", "3"} and the window stays open.
        QTest::mouseClick(rig.button("Button3"), Qt::LeftButton);
        QVERIFY(rig.window->isVisible());
        // A cell still being typed in is taken when "ОК" is pressed.
        QTest::keyClick(rig.grid(), Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        test::typeText(editor, QStringLiteral("4"));
        // This time the writer accepts, and the second list handed to it holds the uncommitted
        // "4".
        accept = true;
        QTest::mouseClick(rig.button("Button3"), Qt::LeftButton);
        QCOMPARE(rig.window->result(), int(QDialog::Accepted));
        QCOMPARE(handed.size(), std::size_t{2});
        QCOMPARE(handed[1], (std::vector<KeyValue>{{"1", "4"}}));

        // A rig with no zones writer; Esc alone cancels and closes it.
        Rig other(EditorMode::Zones, {});
        QTest::keyClick(other.window.get(), Qt::Key_Escape);
        QCOMPARE(other.model.outcome(), EditorOutcome::Cancelled);
        QVERIFY(!other.window->isVisible());
    }
};

}  // namespace velmora

// QTEST_MAIN creates the application the windows need; the .moc include serves the Q_OBJECT class
// in this file.
QTEST_MAIN(velmora::SubstitutionEditorTest)
#include "substitution_editor_test.moc"
