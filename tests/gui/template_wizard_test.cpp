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
#include "platform/codepage.h"
#include "platform/text_file.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "templates/template_file.h"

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

// The first line of the sample log and where its columns begin.
const char* const kSampleLine = "15/03/26 12.03.03 10:15PM 00:05'23 215 07 I 8P495* #x456 Иванов";
//   0        9       17 18      26       35  39 42             57    63

// The template the whole new-template walk builds from that line.
const std::string kBuiltTemplate =
    "0\n9\n1\n1\n.DD.MM.YY\n"
    "9\n8\n1\n0\n.DD.MM.YY\n"
    "17\n1\n0\n0\n"
    "18\n8\n2\n1\n:HH:NNam/pm\n"
    "26\n9\n3\n0\n:HH:NN:SS\n"
    "35\n4\n4\n0\n"
    "39\n3\n5\n0\n"
    "42\n15\n6\n1\n3\n"
    "0\n7\n0\nI\n" +
    utf8ToCp1251("Вход") +
    "\n"
    "1\n10\n1\n#\n3\n"
    "2\n5\n2\n\nP p F f * # \n"
    "57\n6\n12\n0\n";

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

    std::string writeLog(const std::string& bytes, const char* name = "sample.txt") const {
        return dir.write(std::string("Logs/") + name, bytes);
    }
    std::string atc(const char* name) const { return folder.path(Subfolder::Atc, name); }

    test::TempDir dir;
    InstallFolder folder;
    test::ScriptedPrompts prompts;
    std::unique_ptr<TForm2> window;
};

std::string sampleLog() {
    return utf8ToCp1251(kSampleLine) + "\r\n" + "second line of the log\r\n";
}

void click(QPushButton* b) {
    QVERIFY2(b->isEnabled() && b->isVisible(), qPrintable(b->objectName() + " " + b->text()));
    QTest::mouseClick(b, Qt::LeftButton);
}

void loadSample(Rig& r, const std::string& log = sampleLog()) {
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

    void opensEmptyInEitherMode() {
        Rig r(TForm2::Mode::NewTemplate);
        QCOMPARE(r.window->windowTitle(), QStringLiteral("Создание нового формата"));
        QCOMPARE(r.button("Button1")->text(), QStringLiteral("Загрузить пример лога..."));
        QVERIFY(r.sample()->isEnabled());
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

        Rig e(TForm2::Mode::EditTemplate);
        QCOMPARE(e.button("Button1")->text(), QStringLiteral("Загрузить файл шаблона..."));
        QVERIFY(!e.sample()->isEnabled());
        QVERIFY(!e.edit("Edit2")->isEnabled());
    }

    // A whole template from a sample, by clicks and keys, written to the exact bytes.
    void buildsNewTemplateFromSample() {
        Rig r(TForm2::Mode::NewTemplate);
        loadSample(r);
        QCOMPARE(r.prompts.openChoices.back().title, std::string("Выбирите лог файл для примера"));
        QCOMPARE(r.prompts.openChoices.back().initialDir, r.folder.path(Subfolder::Logs));
        QCOMPARE(r.sample()->toPlainText(), QString::fromUtf8(kSampleLine));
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
        QCOMPARE(readFile(path), kBuiltTemplate);
    }

    // The same template opened for editing, stepped through, a format changed, saved.
    void editsTemplateAndSavesTheChange() {
        Rig r(TForm2::Mode::EditTemplate);
        const std::string original = r.dir.write("ATC/built.atc", kBuiltTemplate);
        r.prompts.expectOpenFile(original);
        click(r.button("Button1"));
        QCOMPARE(r.prompts.openChoices.back().title, std::string("Выбирите шаблон базы данных"));
        QCOMPARE(r.prompts.openChoices.back().filter, std::string("ATC файл (.atc) (*.atc)"));

        // Both dates show the one date format; the am/pm time shows as HH:MMXM; each pattern
        // is fitted to its column so the columns stay where the items put them.
        QCOMPARE(r.sample()->toPlainText(),
                 QStringLiteral("DD.MM.YY DD.MM.YY HH:MMXM HH:NN:SS xxxxxxx***************xxxxxx"));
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
        r.list()->setCurrentRow(0);
        QCOMPARE(r.edit("Edit7")->text(), QStringLiteral("Вход"));
        QCOMPARE(r.combo("ComboBox5")->currentIndex(), 7);
        click(r.button("Button2"));
        click(r.button("Button2"));
        QCOMPARE(r.button("Button2")->text(), QStringLiteral("Готово"));

        const std::string edited = r.atc("edited.atc");
        r.prompts.expectSaveFile(edited);
        click(r.button("Button2"));

        Template expected = readTemplateText(kBuiltTemplate);
        expected.dateFormat = "/MM/DD";
        QCOMPARE(readTemplateText(readFile(edited)), expected);
        QCOMPARE(readFile(original), kBuiltTemplate);
    }

    void refusedSampleLeavesTheWizardEmpty_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        const QString bad = QStringLiteral("Не правильный формат лог-файла!");
        QTest::newRow("4 bytes") << QByteArray("ab\r\n") << QStringLiteral("Выбранный файл пуст!")
                                 << QStringLiteral("Сообщение");
        QTest::newRow("no line end") << QByteArray("abcdefgh") << bad << QStringLiteral("Ошибка2");
        QTest::newRow("lone LF") << QByteArray("abcd\nefgh\n") << bad << QStringLiteral("Ошибка4");
        QTest::newRow("LF at the end") << QByteArray("abcde\n") << bad << QStringLiteral("Ошибка");
        QTest::newRow("CR at the end") << QByteArray("abcde\r") << bad << QStringLiteral("Ошибка4");
        QTest::newRow("CR then text")
            << QByteArray("abcd\refgh") << bad << QStringLiteral("Ошибка4");
    }
    void refusedSampleLeavesTheWizardEmpty() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        Rig r(TForm2::Mode::NewTemplate);
        r.prompts.expectOpenFile(r.writeLog(bytes.toStdString()))
            .expectMessage(text.toStdString(), caption.toStdString());
        click(r.button("Button1"));
        QVERIFY(r.button("Button1")->isEnabled());
        QVERIFY(!r.edit("Edit2")->isEnabled());
        QVERIFY(r.sample()->toPlainText().isEmpty());
        loadSample(r);  // the load button still works
        QCOMPARE(r.sample()->toPlainText(), QString::fromUtf8(kSampleLine));
    }

    void refusedFilesAndTemplates() {
        Rig r(TForm2::Mode::NewTemplate);
        r.prompts.expectOpenFile(r.dir.file("Logs/missing.txt"))
            .expectMessage("Невозможно открыть файл!", "Ошибка")
            .expectOpenFile(std::nullopt);  // cancelled: nothing happens
        click(r.button("Button1"));
        click(r.button("Button1"));
        QVERIFY(r.button("Button1")->isEnabled());

        Rig e(TForm2::Mode::EditTemplate);
        e.prompts.expectOpenFile(e.dir.file("ATC/missing.atc"))
            .expectMessage("Невозможно открыть файл!", "Ошибка")
            .expectOpenFile(e.dir.write("ATC/crlf.atc", "0\r\n5\r\n4\r\n0\r\n"))
            .expectError("недопустимое целое число")
            .expectOpenFile(e.dir.write("ATC/empty.atc", ""))
            .expectMessage("Файл шаблона пуст!", "Сообщение");
        for (int i = 0; i < 3; ++i) click(e.button("Button1"));
        QVERIFY(e.button("Button1")->isEnabled());
        QVERIFY(!e.combo("ComboBox1")->isEnabled());
    }

    void saveFailureKeepsTheWizardComplete() {
        Rig r(TForm2::Mode::NewTemplate);
        loadSample(r, "abcdef\r\n");
        clickAtCharacter(r.sample(), 6);
        chooseEntry(r.combo("ComboBox1"), Place);
        click(r.button("Button2"));
        r.prompts.expectSaveFile(r.dir.file("no/such/folder/x.atc"))
            .expectMessage("Невозможно создать файл!", "Сообщение");
        click(r.button("Button2"));
        QVERIFY(r.window->isVisible());
        QCOMPARE(r.button("Button2")->text(), QStringLiteral("Готово"));
        const std::string path = r.atc("x.atc");
        r.prompts.expectSaveFile(path);
        click(r.button("Button2"));
        QCOMPARE(readFile(path), std::string("0\n6\n10\n0\n"));
    }

    void cancellingWritesNothing() {
        Rig r(TForm2::Mode::NewTemplate);
        loadSample(r, "abcdef\r\n");
        simpleColumn(r, 6, Cost);
        r.prompts.expectSaveFile(std::nullopt);
        click(r.button("Button2"));
        QVERIFY(r.window->isVisible());  // back in the wizard, the work kept
        QCOMPARE(r.button("Button2")->text(), QStringLiteral("Готово"));
        click(r.button("Button4"));
        QVERIFY(!r.window->isVisible());
        QCOMPARE(r.window->result(), int(QDialog::Rejected));

        Rig c(TForm2::Mode::NewTemplate);
        loadSample(c, "abcdef\r\n");
        simpleColumn(c, 6, Cost);
        click(c.button("Button4"));
        QVERIFY(!c.window->isVisible());

        Rig t(TForm2::Mode::NewTemplate);
        loadSample(t, "abcdef\r\n");
        simpleColumn(t, 6, Cost);
        t.window->close();  // the title-bar button
        QVERIFY(!t.window->isVisible());

        for (const Rig* rig : {&r, &c, &t})
            QVERIFY(std::filesystem::is_empty(rig->folder.path(Subfolder::Atc)));
    }

    void markingRules() {
        Rig r(TForm2::Mode::NewTemplate);
        loadSample(r, "abcdefghij\r\n");
        clickAtCharacter(r.sample(), 4);
        QCOMPARE(r.edit("Edit2")->text(), QStringLiteral("4"));
        chooseEntry(r.combo("ComboBox1"), InNum);
        QVERIFY(r.button("Button2")->isEnabled());
        click(r.button("Button2"));

        // A length of 0 confirmed opens the kind list, but an empty column is not stored.
        typeLength(r, 0);
        QVERIFY(r.combo("ComboBox1")->isEnabled());
        chooseEntry(r.combo("ComboBox1"), InNum);
        QVERIFY(!r.button("Button2")->isEnabled());

        // A click on or before the column's start collapses the selection only.
        typeLength(r, 2);
        clickAtCharacter(r.sample(), 4);
        QCOMPARE(r.sample()->textCursor().selectedText(), QString());
        QCOMPARE(r.edit("Edit2")->text(), QStringLiteral("2"));
        QVERIFY(r.combo("ComboBox1")->isEnabled());
        clickAtCharacter(r.sample(), 1);
        QCOMPARE(r.edit("Edit2")->text(), QStringLiteral("2"));

        // A typed length may reach the end of the line but not pass it.
        typeLength(r, 6);
        QCOMPARE(r.sample()->textCursor().selectedText(), QStringLiteral("efghij"));
        typeLength(r, 7);
        QCOMPARE(r.sample()->textCursor().selectedText(), QStringLiteral("efghij"));
        typeText(r.edit("Edit2"), QStringLiteral("x-"));
        QCOMPARE(r.edit("Edit2")->text(), QStringLiteral("7"));

        // The format list of an earlier column does not let an unnamed column be stored.
        chooseEntry(r.combo("ComboBox1"), Date);
        chooseEntry(r.combo("ComboBox2"), 2);
        QVERIFY(r.button("Button2")->isEnabled());
        r.prompts.expectMessage("Выделите фрагмент лога", "Сообщение");
        clickAtCharacter(r.sample(), 2);  // the column is no longer marked
        QVERIFY(!r.button("Button2")->isEnabled());
        chooseEntry(r.combo("ComboBox2"), 3);
        QCOMPARE(r.combo("ComboBox2")->currentIndex(), -1);
        chooseEntry(r.combo("ComboBox2"), 0);  // ready-made, but nothing marked
        QVERIFY(!r.button("Button2")->isEnabled());
        typeLength(r, 6);
        QVERIFY(r.button("Button2")->isEnabled());
        click(r.button("Button2"));
        QCOMPARE(r.button("Button2")->text(), QStringLiteral("Готово"));
    }

    void controlCharactersKeepTheirPlace() {
        Rig r(TForm2::Mode::NewTemplate);
        loadSample(r, std::string("ab\tc\0d\r\n", 8));
        QCOMPARE(r.sample()->toPlainText(), QStringLiteral("ab·c·d"));
        clickAtCharacter(r.sample(), 5);
        QCOMPARE(r.edit("Edit2")->text(), QStringLiteral("5"));
    }

    void unnamedColumnCannotBeStored() {
        Rig r(TForm2::Mode::NewTemplate);
        loadSample(r, "01/02/03 abcd\r\n");
        clickAtCharacter(r.sample(), 9);
        chooseEntry(r.combo("ComboBox1"), Date);
        chooseEntry(r.combo("ComboBox2"), 1);
        click(r.button("Button2"));
        // The format list still holds the first column's choice, hidden.
        typeLength(r, 4);
        QVERIFY(r.combo("ComboBox1")->isEnabled());
        QVERIFY(!r.button("Button2")->isEnabled());
    }

    void composerRefusalsAndRestart() {
        Rig r(TForm2::Mode::NewTemplate);
        loadSample(r, "10:15PM\r\n");
        clickAtCharacter(r.sample(), 7);
        chooseEntry(r.combo("ComboBox1"), Time);
        chooseEntry(r.combo("ComboBox2"), 3);
        QCOMPARE(r.combo("ComboBox3")->count(), 5);
        QVERIFY(!r.combo("ComboBox3")->isEnabled());
        piece(r, 2, 0, "Далее...");
        // Pressed again before the next piece is marked, it adds nothing and stays put.
        QVERIFY(r.combo("ComboBox3")->isEnabled());
        click(r.button("Button5"));

        // A click at or before the piece start marks nothing.
        clickAtCharacter(r.edit("Edit3"), 1);
        QVERIFY(!r.edit("Edit3")->hasSelectedText());
        QVERIFY(!r.combo("ComboBox3")->isEnabled());
        QVERIFY(!r.button("Button5")->isEnabled());
        clickAtCharacter(r.edit("Edit3"), 3);
        QCOMPARE(r.edit("Edit3")->selectedText(), QStringLiteral(":"));

        piece(r, 3, 3, "Далее...");
        piece(r, 5, 1, "Далее...");
        piece(r, 7, 4, "Готово");  // AM/PM: the sample's letters
        QCOMPARE(r.label("Label7")->text(), QStringLiteral("HH:NNPM"));

        // Starting again empties the pattern but keeps the finished format.
        click(r.button("Button6"));
        QVERIFY(r.label("Label7")->isHidden());
        QVERIFY(r.edit("Edit3")->isEnabled());
        QVERIFY(r.button("Button2")->isEnabled());
        click(r.button("Button2"));
        const std::string path = r.atc("t.atc");
        r.prompts.expectSaveFile(path);
        click(r.button("Button2"));
        QCOMPARE(readFile(path), std::string("0\n7\n2\n1\n:HH:NNPM\n"));
    }

    void parameterGroup() {
        Rig r(TForm2::Mode::NewTemplate);
        loadSample(r, "I 8495 x\r\n");
        clickAtCharacter(r.sample(), 8);
        chooseEntry(r.combo("ComboBox1"), Dialled);
        QVERIFY(!r.combo("ComboBox5")->isEnabled());
        QVERIFY(!r.button("Button7")->isEnabled());
        QVERIFY(!r.button("Button8")->isEnabled());

        // The preset digit characters come and go with the kind.
        chooseEntry(r.combo("ComboBox4"), 2);
        QCOMPARE(r.edit("Edit7")->text(), QStringLiteral("P p F f * # "));
        QCOMPARE(r.label("Label15")->text(), QStringLiteral("Предшествующая маска"));
        chooseEntry(r.combo("ComboBox4"), 0);
        QVERIFY(r.edit("Edit7")->text().isEmpty());
        QCOMPARE(r.label("Label12")->text(), QStringLiteral("Автозамена"));

        // A fixed parameter without its name is refused; the inputs are cleared all the same
        // and "Далее..." becomes available.
        typeText(r.edit("Edit6"), QStringLiteral("0"));
        chooseEntry(r.combo("ComboBox5"), 3);
        r.prompts.expectMessage("Введите параметры!", "Сообщение");
        click(r.button("Button7"));
        QCOMPARE(r.list()->count(), 0);
        QVERIFY(r.edit("Edit6")->text().isEmpty());
        QCOMPARE(r.combo("ComboBox4")->currentIndex(), -1);
        QCOMPARE(r.combo("ComboBox5")->currentIndex(), -1);
        QVERIFY(!r.button("Button7")->isEnabled());
        QVERIFY(r.button("Button2")->isEnabled());

        r.prompts.expectMessage("Введите параметры!", "Сообщение");
        addParam(r, 1, "1", "#", QString(), 4);  // a variable parameter needs its length
        addParam(r, 2, "", "I ", QString(), 5);
        addParam(r, 0, "0", "I", QString(), 7);  // an empty replacement is fine
        QCOMPARE(entries(r.list()), QStringList({"Телефонный номер", "I"}));

        // A click shows the parameter under the captions of the kind chosen last.
        chooseEntry(r.combo("ComboBox4"), 1);
        QTest::mouseClick(r.list()->viewport(), Qt::LeftButton, {},
                          r.list()->visualItemRect(r.list()->item(0)).center());
        QCOMPARE(r.combo("ComboBox4")->currentIndex(), 2);
        QCOMPARE(r.edit("Edit8")->text(), QStringLiteral("I "));
        QCOMPARE(r.combo("ComboBox5")->currentIndex(), 5);
        QCOMPARE(r.label("Label15")->text(), QStringLiteral("Маска"));

        click(r.button("Button8"));
        QCOMPARE(entries(r.list()), QStringList({"I"}));
        QCOMPARE(r.edit("Edit8")->text(), QStringLiteral("I"));
        click(r.button("Button8"));
        QCOMPARE(r.list()->count(), 0);
        QVERIFY(!r.button("Button8")->isEnabled());
        QVERIFY(!r.button("Button2")->isEnabled());
        QVERIFY(r.edit("Edit8")->text().isEmpty());
    }

    void backFromColumnTwo() {
        Rig r(TForm2::Mode::NewTemplate);
        loadSample(r, "abcdefgh\r\n");
        simpleColumn(r, 3, InNum);
        clickAtCharacter(r.sample(), 5);
        chooseEntry(r.combo("ComboBox1"), Dialled);
        addParam(r, 2, "0", "", QString(), 5);
        QVERIFY(r.button("Button8")->isEnabled());

        click(r.button("Button3"));
        QVERIFY(!r.button("Button3")->isEnabled());
        QCOMPARE(r.edit("Edit1")->text(), QStringLiteral("0"));
        QCOMPARE(r.edit("Edit2")->text(), QStringLiteral("3"));
        QCOMPARE(r.sample()->textCursor().selectedText(), QStringLiteral("abc"));
        // The dialled number being defined loses its parameters; the kind stays chosen.
        QCOMPARE(r.list()->count(), 0);
        QVERIFY(!r.button("Button8")->isEnabled());
        QVERIFY(r.get<QGroupBox>("GroupBox1")->isHidden());
        QCOMPARE(r.combo("ComboBox1")->currentIndex(), int(Dialled));
        QVERIFY(!r.button("Button2")->isEnabled());

        // Column 1 is defined anew and overwritten. The hidden box of a skipped column keeps
        // the state the dialled number gave it, and its flag is stored as it stands.
        clickAtCharacter(r.sample(), 2);
        chooseEntry(r.combo("ComboBox1"), Skip);
        click(r.button("Button2"));
        QCOMPARE(r.edit("Edit1")->text(), QStringLiteral("2"));

        // Back from a column not marked yet: the kind list waits until column 1 is marked again.
        click(r.button("Button3"));
        QVERIFY(!r.combo("ComboBox1")->isEnabled());
        QCOMPARE(r.combo("ComboBox1")->currentIndex(), -1);
        typeLength(r, 2);
        chooseEntry(r.combo("ComboBox1"), Skip);
        click(r.button("Button2"));
        simpleColumn(r, 8, BillCode);
        const std::string path = r.atc("b.atc");
        r.prompts.expectSaveFile(path);
        click(r.button("Button2"));
        QCOMPARE(readFile(path), std::string("0\n2\n0\n1\n2\n6\n7\n0\n"));
    }

    void backFromComplete() {
        Rig r(TForm2::Mode::NewTemplate);
        loadSample(r, "abcdefgh\r\n");
        simpleColumn(r, 3, InNum);
        simpleColumn(r, 8, ExtLine);
        QCOMPARE(r.button("Button2")->text(), QStringLiteral("Готово"));

        click(r.button("Button3"));
        QCOMPARE(r.button("Button2")->text(), QStringLiteral("Далее..."));
        QVERIFY(!r.button("Button2")->isEnabled());
        QVERIFY(r.button("Button3")->isEnabled());
        QCOMPARE(r.edit("Edit1")->text(), QStringLiteral("3"));
        QCOMPARE(r.edit("Edit2")->text(), QStringLiteral("5"));
        chooseEntry(r.combo("ComboBox1"), Dir);
        click(r.button("Button2"));
        QCOMPARE(r.button("Button2")->text(), QStringLiteral("Готово"));

        // Edit mode: back from Complete shows the last item again, ready to go on.
        const std::string path = r.atc("c.atc");
        r.prompts.expectSaveFile(path);
        click(r.button("Button2"));
        QCOMPARE(readFile(path), std::string("0\n3\n4\n0\n3\n5\n8\n0\n"));

        Rig e(TForm2::Mode::EditTemplate);
        e.prompts.expectOpenFile(path);
        click(e.button("Button1"));
        QCOMPARE(e.sample()->toPlainText(), QStringLiteral("xxxxxxxx"));
        click(e.button("Button2"));
        click(e.button("Button2"));
        QCOMPARE(e.button("Button2")->text(), QStringLiteral("Готово"));
        QVERIFY(!e.combo("ComboBox1")->isEnabled());
        click(e.button("Button3"));
        QCOMPARE(e.button("Button2")->text(), QStringLiteral("Далее..."));
        QVERIFY(e.button("Button2")->isEnabled());
        QVERIFY(e.combo("ComboBox1")->isEnabled());
        QCOMPARE(e.combo("ComboBox1")->currentIndex(), int(Dir));
        QCOMPARE(e.edit("Edit1")->text(), QStringLiteral("3"));
        QCOMPARE(e.sample()->textCursor().selectedText(), QStringLiteral("xxxxx"));
        click(e.button("Button3"));
        QVERIFY(!e.button("Button3")->isEnabled());
        QCOMPARE(e.combo("ComboBox1")->currentIndex(), int(InNum));
    }

    void thirtyFirstColumnIsStoredLikeAnyOther() {
        Rig r(TForm2::Mode::NewTemplate);
        loadSample(r, std::string(35, '7') + "\r\n");
        for (int end = 1; end <= 35; ++end) simpleColumn(r, end, Prop1);
        QCOMPARE(r.button("Button2")->text(), QStringLiteral("Готово"));
        const std::string path = r.atc("wide.atc");
        r.prompts.expectSaveFile(path);
        click(r.button("Button2"));
        const Template tpl = readTemplateText(readFile(path));
        QCOMPARE(tpl.items.size(), std::size_t(35));
        QCOMPARE(tpl.items[34].offset, 34);
    }
};

}  // namespace velmora

QTEST_MAIN(velmora::TemplateWizardTest)
#include "template_wizard_test.moc"
