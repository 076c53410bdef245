// The wizard window's wiring: each control forwards its events to the model and shows the
// model's view. The rules themselves are tested on the model (tests/templates).

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>

#include "gui/support/qt_test_support.h"
#include "gui/support/widget_input.h"
#include "gui/template_wizard.h"
#include "platform/text_file.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "templates/template_file.h"
#include "templates/wizard_sample_walk.h"

namespace velmora {
namespace {

using test::chooseEntry;
using test::clickAtCharacter;
using test::typeText;

// Kind codes as the kind list orders them.
enum Kind {
    Skip,
    Date,
    Time,
    Duration,
    InNum,
    ExtLine,
    Dialled,
    BillCode,
    Dir,
    Cost,
    Place,
    Prop1,
    Prop2
};

// One wizard window over a fresh installation folder, shown offscreen.
struct Rig {
    explicit Rig(TForm2::Mode mode)
        : folder(dir.path()), window(std::make_unique<TForm2>(mode, prompts, folder)) {
        folder.createAll();
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get())) qWarning("wizard window not active");
    }

    template <typename T>
    T* get(const char* name) const {
        T* child = window->findChild<T*>(QLatin1String(name));
        if (!child) qFatal("no control %s", name);
        return child;
    }
    QPushButton* button(const char* name) const { return get<QPushButton>(name); }
    QComboBox* combo(const char* name) const { return get<QComboBox>(name); }
    QLineEdit* edit(const char* name) const { return get<QLineEdit>(name); }
    QLabel* label(const char* name) const { return get<QLabel>(name); }
    QPlainTextEdit* sample() const { return get<QPlainTextEdit>("RichEdit1"); }
    QListWidget* list() const { return get<QListWidget>("ListBox1"); }

    std::string writeLog(const std::string& bytes) const {
        return dir.write("Logs/sample.txt", bytes);
    }
    std::string atc(const char* name) const { return folder.path(Subfolder::Atc, name); }
    bool nothingSaved() const { return std::filesystem::is_empty(folder.path(Subfolder::Atc)); }

    test::TempDir dir;
    InstallFolder folder;
    test::ScriptedPrompts prompts;
    std::unique_ptr<TForm2> window;
};

void click(QPushButton* b) {
    QVERIFY2(b->isEnabled() && b->isVisible(), qPrintable(b->objectName() + " " + b->text()));
    QTest::mouseClick(b, Qt::LeftButton);
}

void loadSample(Rig& r, const std::string& log = test::walkSampleLog()) {
    r.prompts.expectOpenFile(r.writeLog(log));
    click(r.button("Button1"));
}

void typeLength(Rig& r, int length) {
    r.edit("Edit2")->clear();
    typeText(r.edit("Edit2"), QString::number(length));
    QTest::keyClick(r.edit("Edit2"), Qt::Key_Return);
}

// Marks the column up to `end` with a click, chooses its kind and, if the kind needs
// nothing more, goes on.
void simpleColumn(Rig& r, int end, Kind kind) {
    clickAtCharacter(r.sample(), end);
    chooseEntry(r.combo("ComboBox1"), kind);
    click(r.button("Button2"));
}

void addParam(Rig& r, int kind, const QString& offset, const QString& marker, const QString& value,
              int target) {
    chooseEntry(r.combo("ComboBox4"), kind);
    typeText(r.edit("Edit6"), offset);
    typeText(r.edit("Edit8"), marker);
    if (!value.isNull()) typeText(r.edit("Edit7"), value);
    chooseEntry(r.combo("ComboBox5"), target);
    click(r.button("Button7"));
}

QStringList entries(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// Marks the next piece of the custom format and names it.
void piece(Rig& r, int end, int element, const QString& expectedButton) {
    clickAtCharacter(r.edit("Edit3"), end);
    QVERIFY(r.combo("ComboBox3")->isEnabled());
    chooseEntry(r.combo("ComboBox3"), element);
    QCOMPARE(r.button("Button5")->text(), expectedButton);
    click(r.button("Button5"));
}

std::string readFile(const std::string& path) { return readWholeFile(path).value_or("<no file>"); }

}  // namespace

class TemplateWizardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::reportPromptFailuresToQtTest(); }

    // A whole template from a sample, by clicks and keys, written to the exact bytes.
    void buildsNewTemplateByClicksAndKeys() {
        Rig r(TForm2::Mode::NewTemplate);
        QCOMPARE(r.window->windowTitle(), QStringLiteral("Создание нового формата"));
        QCOMPARE(r.button("Button1")->text(), QStringLiteral("Загрузить пример лога..."));
        QCOMPARE(r.combo("ComboBox1")->count(), 13);
        QCOMPARE(r.combo("ComboBox1")->itemText(11), QStringLiteral("Свойсво №1"));
        QCOMPARE(r.combo("ComboBox1")->currentIndex(), -1);
        for (const char* off : {"ComboBox1", "Edit1", "Edit2", "Button2", "Button3"})
            QVERIFY2(!r.window->findChild<QWidget*>(off)->isEnabled(), off);
        for (const char* hidden : {"CheckBox1", "GroupBox1", "ComboBox2", "Edit3", "Button5"})
            QVERIFY2(r.window->findChild<QWidget*>(hidden)->isHidden(), hidden);
        QVERIFY(r.label("Label7")->isVisible());
        QVERIFY(r.label("Label7")->text().isEmpty());
        QCOMPARE(r.button("Button2")->text(), QStringLiteral("Далее..."));

        loadSample(r);
        QCOMPARE(r.prompts.openChoices.back().title, std::string("Выбирите лог файл для примера"));
        QCOMPARE(r.prompts.openChoices.back().initialDir, r.folder.path(Subfolder::Logs));
        QCOMPARE(r.sample()->toPlainText(), QString::fromUtf8(test::kWalkSampleLine));
        QCOMPARE(r.edit("Edit1")->text(), QStringLiteral("0"));
        QVERIFY(!r.button("Button1")->isEnabled());
        QVERIFY(r.edit("Edit2")->isEnabled());

        // 1: a date with a ready-made format, marked by clicking the next column's start.
        clickAtCharacter(r.sample(), 9);
        QCOMPARE(r.edit("Edit2")->text(), QStringLiteral("9"));
        QCOMPARE(r.sample()->textCursor().selectedText(), QStringLiteral("15/03/26 "));
        chooseEntry(r.combo("ComboBox1"), Date);
        QVERIFY(r.get<QCheckBox>("CheckBox1")->isVisible());
        QVERIFY(r.get<QCheckBox>("CheckBox1")->isChecked());
        QCOMPARE(r.label("Label4")->text(), QStringLiteral("Укажите формат даты"));
        QCOMPARE(r.combo("ComboBox2")->count(), 4);
        QVERIFY(!r.button("Button2")->isEnabled());
        chooseEntry(r.combo("ComboBox2"), 1);  // "DD/MM/YY"
        click(r.button("Button2"));
        QCOMPARE(r.edit("Edit1")->text(), QStringLiteral("9"));
        QCOMPARE(r.edit("Edit2")->text(), QStringLiteral("0"));
        QVERIFY(r.button("Button3")->isEnabled());
        QVERIFY(!r.combo("ComboBox1")->isEnabled());

        // 2: a date composed from "12.03.03", marked by typing its length.
        typeLength(r, 8);
        typeText(r.edit("Edit2"), QStringLiteral("x-"));  // not digits: dropped
        QCOMPARE(r.edit("Edit2")->text(), QStringLiteral("8"));
        QCOMPARE(r.sample()->textCursor().selectedText(), QStringLiteral("12.03.03"));
        QVERIFY(!r.button("Button2")->isEnabled());  // no kind yet
        chooseEntry(r.combo("ComboBox1"), Date);
        chooseEntry(r.combo("ComboBox2"), 3);  // "Другой..."
        QCOMPARE(r.edit("Edit3")->text(), QStringLiteral("12.03.03"));
        QCOMPARE(r.label("Label5")->text(), QStringLiteral("Пример Даты"));
        piece(r, 2, 0, "Далее...");  // Дни
        piece(r, 3, 3, "Далее...");  // Разделитель
        piece(r, 5, 1, "Далее...");  // Месяцы
        piece(r, 6, 3, "Далее...");  // Разделитель
        QVERIFY(!r.button("Button2")->isEnabled());
        piece(r, 8, 2, "Готово");  // Годы
        QVERIFY(r.label("Label7")->isVisible());
        QCOMPARE(r.label("Label7")->text(), QStringLiteral("DD.MM.YY"));
        r.get<QCheckBox>("CheckBox1")->setChecked(false);
        click(r.button("Button2"));

        // 3: one blank, skipped.
        clickAtCharacter(r.sample(), 18);
        chooseEntry(r.combo("ComboBox1"), Skip);
        QVERIFY(r.get<QCheckBox>("CheckBox1")->isHidden());
        click(r.button("Button2"));

        // 4: a time with am/pm; the length is confirmed by leaving Edit2.
        r.edit("Edit2")->setFocus();
        r.edit("Edit2")->clear();
        typeText(r.edit("Edit2"), QStringLiteral("8"));
        r.button("Button3")->setFocus();
        QCOMPARE(r.sample()->textCursor().selectedText(), QStringLiteral("10:15PM "));
        chooseEntry(r.combo("ComboBox1"), Time);
        QCOMPARE(r.label("Label4")->text(), QStringLiteral("Укажите формат времени"));
        chooseEntry(r.combo("ComboBox2"), 1);  // "HH:MMXM"
        click(r.button("Button2"));

        // 5: a duration written with an apostrophe.
        clickAtCharacter(r.sample(), 35);
        chooseEntry(r.combo("ComboBox1"), Duration);
        QVERIFY(!r.get<QCheckBox>("CheckBox1")->isChecked());
        QCOMPARE(r.combo("ComboBox2")->itemText(1), QStringLiteral("HH:MM'SS"));
        chooseEntry(r.combo("ComboBox2"), 1);
        click(r.button("Button2"));

        // 6, 7: text columns.
        simpleColumn(r, 39, InNum);
        typeLength(r, 3);
        chooseEntry(r.combo("ComboBox1"), ExtLine);
        click(r.button("Button2"));

        // 8: the dialled number with one parameter of each kind.
        clickAtCharacter(r.sample(), 57);
        chooseEntry(r.combo("ComboBox1"), Dialled);
        QVERIFY(r.get<QGroupBox>("GroupBox1")->isVisible());
        QVERIFY(r.get<QCheckBox>("CheckBox1")->isChecked());
        QVERIFY(!r.button("Button2")->isEnabled());
        addParam(r, 0, "0", "I", QStringLiteral("Вход"), 7);
        QVERIFY(r.button("Button2")->isEnabled());
        chooseEntry(r.combo("ComboBox4"), 1);
        QCOMPARE(r.label("Label11")->text(), QStringLiteral("Смещение от маски"));
        QCOMPARE(r.label("Label15")->text(), QStringLiteral("Маска"));
        QCOMPARE(r.label("Label12")->text(), QStringLiteral("Длина"));
        typeText(r.edit("Edit6"), QStringLiteral("1x"));  // letters are dropped
        typeText(r.edit("Edit8"), QStringLiteral("#"));
        typeText(r.edit("Edit7"), QStringLiteral("3a"));
        QCOMPARE(r.edit("Edit6")->text(), QStringLiteral("1"));
        QCOMPARE(r.edit("Edit7")->text(), QStringLiteral("3"));
        chooseEntry(r.combo("ComboBox5"), 10);
        click(r.button("Button7"));
        addParam(r, 2, "2", "", QString(), 5);  // the digit characters stay preset
        QCOMPARE(entries(r.list()), QStringList({"I", "Перем. парам. 1 3 #", "Телефонный номер"}));
        QCOMPARE(r.list()->currentRow(), 2);
        QVERIFY(r.button("Button8")->isEnabled());

        if (qEnvironmentVariableIsSet("VELMORA_WIZARD_SHOT")) {
            r.list()->setCurrentRow(1);
            QVERIFY(r.window->grab().save(qEnvironmentVariable("VELMORA_WIZARD_SHOT")));
        }
        click(r.button("Button2"));

        // 9: the last column, clicked just after the end of the line.
        clickAtCharacter(r.sample(), 63);
        QCOMPARE(r.edit("Edit2")->text(), QStringLiteral("6"));
        chooseEntry(r.combo("ComboBox1"), Prop2);
        click(r.button("Button2"));
        QCOMPARE(r.button("Button2")->text(), QStringLiteral("Готово"));
        QVERIFY(r.button("Button2")->isEnabled());
        QVERIFY(!r.combo("ComboBox1")->isEnabled());

        const std::string path = r.atc("Default.atc");
        r.prompts.expectSaveFile(path);
        click(r.button("Button2"));
        const FileChoice& save = r.prompts.saveChoices.back();
        QCOMPARE(save.title, std::string("Сохранение параметров"));
        QCOMPARE(save.initialDir, r.folder.path(Subfolder::Atc));
        QCOMPARE(save.fileName, std::string("Default"));
        QCOMPARE(save.defaultExt, std::string("atc"));
        QVERIFY(save.overwritePrompt);
        QCOMPARE(r.window->result(), int(QDialog::Accepted));
        QVERIFY(!r.window->isVisible());
        QCOMPARE(readFile(path), test::walkTemplateBytes());
    }

    // The same template opened for editing, stepped through, a format changed, saved.
    void editsTemplateAndSavesTheChange() {
        Rig r(TForm2::Mode::EditTemplate);
        QCOMPARE(r.button("Button1")->text(), QStringLiteral("Загрузить файл шаблона..."));
        QVERIFY(!r.sample()->isEnabled());
        QVERIFY(!r.edit("Edit2")->isEnabled());

        // A template that does not read ends in the error box, and the wizard stays empty.
        r.prompts.expectOpenFile(r.dir.write("ATC/crlf.atc", "0\r\n5\r\n4\r\n0\r\n"))
            .expectError("недопустимое целое число");
        click(r.button("Button1"));
        QVERIFY(r.button("Button1")->isEnabled());
        QVERIFY(!r.combo("ComboBox1")->isEnabled());

        const std::string original = r.dir.write("ATC/built.atc", test::walkTemplateBytes());
        r.prompts.expectOpenFile(original);
        click(r.button("Button1"));
        QCOMPARE(r.prompts.openChoices.back().title, std::string("Выбирите шаблон базы данных"));
        QCOMPARE(r.prompts.openChoices.back().filter, std::string("ATC файл (.atc)|*.atc"));

        // Both dates show the one date format; the am/pm time shows as HH:MMXM; each pattern
        // is fitted to its column so the columns stay where the items put them.
        QCOMPARE(r.sample()->toPlainText(), QString::fromUtf8(test::kWalkRebuiltLine));
        QCOMPARE(r.edit("Edit1")->text(), QStringLiteral("0"));
        QCOMPARE(r.edit("Edit2")->text(), QStringLiteral("9"));
        QCOMPARE(r.combo("ComboBox1")->currentIndex(), int(Date));
        QVERIFY(r.get<QCheckBox>("CheckBox1")->isChecked());
        QVERIFY(r.combo("ComboBox2")->isVisible());
        QCOMPARE(r.combo("ComboBox2")->currentIndex(), -1);
        QVERIFY(r.button("Button2")->isEnabled());
        QVERIFY(!r.button("Button1")->isEnabled());
        click(r.button("Button2"));

        // Column 2: a new date format, shared with column 1.
        QCOMPARE(r.edit("Edit1")->text(), QStringLiteral("9"));
        QVERIFY(!r.get<QCheckBox>("CheckBox1")->isChecked());
        // A look at it as a dialled number: the group shows the template's parameters, and
        // since they are there the column could be stored as it is.
        chooseEntry(r.combo("ComboBox1"), Dialled);
        QCOMPARE(r.list()->count(), 3);
        QVERIFY(r.button("Button2")->isEnabled());
        chooseEntry(r.combo("ComboBox1"), Date);
        QVERIFY(!r.button("Button2")->isEnabled());
        r.get<QCheckBox>("CheckBox1")->setChecked(false);
        chooseEntry(r.combo("ComboBox2"), 0);  // "MM/DD"
        click(r.button("Button2"));
        QVERIFY(r.get<QCheckBox>("CheckBox1")->isHidden());  // column 3 is skipped
        for (int column = 3; column < 8; ++column) click(r.button("Button2"));

        // Column 8: the parameters, listed without blanks this time.
        QCOMPARE(r.combo("ComboBox1")->currentIndex(), int(Dialled));
        QVERIFY(r.get<QGroupBox>("GroupBox1")->isVisible());
        QCOMPARE(entries(r.list()), QStringList({"I", "Перем. парам. 13#", "Телефонный номер"}));
        QTest::mouseClick(r.list()->viewport(), Qt::LeftButton, {},
                          r.list()->visualItemRect(r.list()->item(0)).center());
        QCOMPARE(r.edit("Edit7")->text(), QStringLiteral("Вход"));
        QCOMPARE(r.combo("ComboBox5")->currentIndex(), 7);
        click(r.button("Button2"));
        click(r.button("Button2"));
        QCOMPARE(r.button("Button2")->text(), QStringLiteral("Готово"));

        const std::string edited = r.atc("edited.atc");
        r.prompts.expectSaveFile(edited);
        click(r.button("Button2"));

        Template expected = readTemplateText(test::walkTemplateBytes());
        expected.dateFormat = "/MM/DD";
        QCOMPARE(readTemplateText(readFile(edited)), expected);
        QCOMPARE(readFile(original), test::walkTemplateBytes());
    }

    // A cancelled save dialog goes back to the wizard as it was; "Отмена" and the title-bar
    // button close it without writing anything.
    void cancelledSaveDialogKeepsTheWizard() {
        Rig r(TForm2::Mode::NewTemplate);
        loadSample(r, "abcdef\r\n");
        simpleColumn(r, 3, Cost);
        simpleColumn(r, 6, Cost);
        r.prompts.expectSaveFile(std::nullopt);
        click(r.button("Button2"));
        QVERIFY(r.window->isVisible());
        QCOMPARE(r.button("Button2")->text(), QStringLiteral("Готово"));
        QVERIFY(r.button("Button2")->isEnabled());
        QVERIFY(r.button("Button3")->isEnabled());
        QCOMPARE(r.edit("Edit1")->text(), QStringLiteral("6"));
        QVERIFY(r.nothingSaved());
        click(r.button("Button4"));
        QVERIFY(!r.window->isVisible());
        QCOMPARE(r.window->result(), int(QDialog::Rejected));
        QVERIFY(r.nothingSaved());

        Rig t(TForm2::Mode::NewTemplate);
        loadSample(t, "abcdef\r\n");
        simpleColumn(t, 6, Cost);
        t.window->close();  // the title-bar button
        QVERIFY(!t.window->isVisible());
        QVERIFY(t.nothingSaved());
    }
};

}  // namespace velmora

QTEST_MAIN(velmora::TemplateWizardTest)
#include "template_wizard_test.moc"
