// Qt's own dialogs as the program sets them up: Russian texts, and file filters shown as the
// system writes them.

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "gui/application_setup.h"
#include "gui/file_dialog.h"
#include "support/temp_dir.h"

namespace velmora {

// Checks Qt's stock dialogs after setUpApplication: Russian button and label texts from the
// installed translations, and how the program's filter strings become Qt name filters.
class ApplicationSetupTest : public QObject {
    Q_OBJECT
private slots:
    // Every later test compares Russian texts that this setup loads. A false return stops the
    // whole run here with the reason, instead of failing each comparison on English text.
    void initTestCase() { QVERIFY2(setUpApplication(*qApp), "qtbase_ru.qm is not installed"); }

    void standardButtonsSpeakRussian() {
        QMessageBox box(QMessageBox::NoIcon, "Существующая таблица", "Перезаписать таблицу?",
                        QMessageBox::Yes | QMessageBox::No);
        // The accelerator marker "&" is part of the translated text, so the comparison includes
        // it.
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Да"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Нет"));
        // The same title serves as both the application name and its display name.
        QCOMPARE(QApplication::applicationName(), QString(kApplicationTitle));
        QCOMPARE(QApplication::applicationDisplayName(), QString(kApplicationTitle));
    }

    void fileDialogSpeaksRussianAndShowsTheFilterNames() {
        test::TempDir dir;
        QFileDialog dialog;
        // The final false gives an open dialog: an existing file is required and the accept label
        // reads "&Открыть". The save test below passes true instead.
        setUpFileDialog(dialog,
                        {"Введите имя базы данных", dir.path(),
                         "DBF файл (.dbf)|*.dbf|Все файлы|*.*", "dbf", "", false},
                        false);
        dialog.show();
        // The checks below need Qt's own widget dialog, because the "fileTypeCombo" child and the
        // label texts exist only there, not in a platform-native dialog.
        QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Введите имя базы данных"));
        QCOMPARE(dialog.directory().absolutePath(), QString::fromStdString(dir.path()));
        QCOMPARE(dialog.defaultSuffix(), QStringLiteral("dbf"));
        QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFile);

        auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
        QVERIFY(types);
        // The combo shows only the two filter names, without the pattern part that qtNameFilters
        // appends.
        QCOMPARE(types->count(), 2);
        QCOMPARE(types->itemText(0), QStringLiteral("DBF файл (.dbf)"));
        QCOMPARE(types->itemText(1), QStringLiteral("Все файлы"));

        QCOMPARE(dialog.labelText(QFileDialog::LookIn), QStringLiteral("Перейти к:"));
        QCOMPARE(dialog.labelText(QFileDialog::FileName), QStringLiteral("&Имя файла:"));
        QCOMPARE(dialog.labelText(QFileDialog::Accept), QStringLiteral("&Открыть"));
        QCOMPARE(dialog.labelText(QFileDialog::Reject), QStringLiteral("Отмена"));
    }

    void saveDialogAsksBeforeReplacingOnlyWhenTold() {
        for (const bool ask : {true, false}) {
            QFileDialog dialog;
            setUpFileDialog(
                dialog,
                {"Сохранение параметров", "/tmp", "ATC файл (.atc)|*.atc", "atc", "Default", ask},
                true);
            QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
            // DontConfirmOverwrite is set exactly when the last field is false, so true keeps Qt's
            // own replace question, which is checked below.
            QCOMPARE(dialog.testOption(QFileDialog::DontConfirmOverwrite), !ask);
        }
        // The dialog's own question before replacing a file.
        QCOMPARE(QCoreApplication::translate("QFileDialog",
                                             "%1 already exists.\nDo you want to replace it?"),
                 QStringLiteral("%1 уже существует.\nЗаменить его?"));
    }

    // Each row pairs a filter in the system's form with the list Qt expects. In the system's form,
    // names and patterns alternate between "|". In the converted list, "*.*" becomes "*", ";
    // "-separated patterns become space-separated, and a name without patterns gets "(*)".
    void nameFiltersFromTheSystemsForm_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("two types") << "DBF файл (.dbf)|*.dbf|Все файлы|*.*"
                                   << QStringList{"DBF файл (.dbf) (*.dbf)", "Все файлы (*)"};
        QTest::newRow("every file first")
            << "Все файлы|*.*|TXT файл (.txt)|*.txt"
            << QStringList{"Все файлы (*)", "TXT файл (.txt) (*.txt)"};
        QTest::newRow("one type") << "FTR файл (.ftr)|*.ftr"
                                  << QStringList{"FTR файл (.ftr) (*.ftr)"};
        // For example, "Логи|*.log; *.txt" gives the single filter "Логи (*.log *.txt)".
        QTest::newRow("several patterns")
            << "Логи|*.log; *.txt" << QStringList{"Логи (*.log *.txt)"};
        QTest::newRow("name without patterns") << "Все файлы" << QStringList{"Все файлы (*)"};
        // An empty filter gives an empty list, not a single "(*)" entry.
        QTest::newRow("no filter") << "" << QStringList{};
    }
    void nameFiltersFromTheSystemsForm() {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(qtNameFilters(filter.toStdString()), expected);
    }
};

}  // namespace velmora

QTEST_MAIN(velmora::ApplicationSetupTest)
#include "application_setup_test.moc"
