// The binding dialog's wiring: the field list, the path, "Обзор...", the confirming button
// and "Отмена" reach the model and the window shows its view. The rules themselves are tested
// on the model (tests/substitution).

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "gui/binding_dialog.h"
#include "gui/support/qt_test_support.h"
#include "gui/support/widget_input.h"
#include "platform/codepage.h"
#include "substitution/substitution_table.h"
#include "support/fixed_today.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// One binding dialog over its model, shown offscreen, with a substitution table at hand.
struct Rig {
    // The names table is always written with one pair, 101 → "Бухгалтерия" in cp1251. When unbind
    // is true, slots 0 and 2 are bound to it first, so the unbinding model has two fields to
    // offer.
    explicit Rig(bool unbind) {
        writePairs(names, {{"101", utf8ToCp1251("Бухгалтерия")}}, PairWrite::Replace,
                   test::fixedToday);
        if (unbind) {
            bindings.bind(0, names);
            bindings.bind(2, names);
        }
        model = std::make_unique<BindingDialogModel>(
            unbind ? BindingDialogModel::forUnbinding(bindings) : BindingDialogModel::forBinding());
        window = std::make_unique<TForm10>(*model, bindings, SystemFormats{}, prompts);
        window->show();
        window->activateWindow();
        // A window that never becomes active only produces a warning, so the test goes on instead
        // of stopping here.
        if (!QTest::qWaitForWindowActive(window.get())) qWarning("binding dialog not active");
    }

    // Looks a control up by object name. A missing control ends the run with qFatal naming it,
    // instead of a null-pointer crash later.
    template <typename T>
    T* get(const char* name) const {
        T* child = window->findChild<T*>(QLatin1String(name));
        if (!child) qFatal("no control %s", name);
        return child;
    }
    QPushButton* button(const char* name) const { return get<QPushButton>(name); }

    // Members are built in declaration order: names needs dir, and window is built from model,
    // bindings and prompts. So window is declared after them and destroyed before them.
    test::TempDir dir;
    std::string names = dir.file("names.dbf");
    test::ScriptedPrompts prompts;
    BindingSlots bindings;
    std::unique_ptr<BindingDialogModel> model;
    std::unique_ptr<TForm10> window;
};

}  // namespace

class BindingDialogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::reportPromptFailuresToQtTest(); }

    void bindingAFieldToAChosenTable() {
        Rig rig(false);
        QCOMPARE(rig.window->windowTitle(), QStringLiteral("Привязка таблицы замены"));
        QCOMPARE(rig.window->size(), QSize(353, 157));
        QCOMPARE(rig.get<QLabel>("Label1")->text(), QStringLiteral("Выбирите поле для привязки"));
        QCOMPARE(rig.get<QLabel>("Label2")->text(),
                 QStringLiteral("Выбирите название таблицы для привязки"));
        auto* fields = rig.get<QComboBox>("ComboBox1");
        QCOMPARE(fields->count(), 3);
        QCOMPARE(fields->itemText(2), QStringLiteral("Телефонный номер"));
        // -1 means no field is chosen yet, which is why the first Button2 click below is refused
        // and the dialog stays open.
        QCOMPARE(fields->currentIndex(), -1);
        QCOMPARE(rig.button("Button2")->text(), QStringLiteral("Привязать..."));

        // Nothing chosen yet: refused, the dialog stays.
        rig.prompts.expectMessage("Введены не все параметры привязки!", "Message");
        QTest::mouseClick(rig.button("Button2"), Qt::LeftButton);
        rig.prompts.verifyAllShown();
        QVERIFY(rig.window->isVisible());

        test::chooseEntry(fields, 2);
        // The scripted open-file answer is queued before Button1 is clicked, because that click
        // asks for the file.
        rig.prompts.expectOpenFile(rig.names);
        QTest::mouseClick(rig.button("Button1"), Qt::LeftButton);
        QCOMPARE(rig.get<QLineEdit>("Edit1")->text(), QString::fromStdString(rig.names));
        QTest::mouseClick(rig.button("Button2"), Qt::LeftButton);

        QCOMPARE(rig.window->result(), int(QDialog::Accepted));
        QVERIFY(!rig.window->isVisible());
        // Only slot 2, the field chosen above, is bound, and it points at the table picked through
        // the file prompt.
        QCOMPARE(rig.bindings.boundSlots(), std::vector<int>{2});
        QCOMPARE(rig.bindings.path(2), rig.names);
    }

    // A typed path is taken as typed; "Отмена" binds nothing.
    void aTypedPathAndCancel() {
        Rig rig(false);
        test::chooseEntry(rig.get<QComboBox>("ComboBox1"), 0);
        auto* path = rig.get<QLineEdit>("Edit1");
        path->setFocus();
        // Typing alone updates the model's path without any file prompt, and the relative name is
        // kept exactly as typed.
        test::typeText(path, QStringLiteral("calls.dbf"));
        QCOMPARE(rig.model->tablePath(), std::string("calls.dbf"));
        // Button3 rejects the dialog and records the Cancelled outcome, so no slot gets bound.
        QTest::mouseClick(rig.button("Button3"), Qt::LeftButton);
        QCOMPARE(rig.window->result(), int(QDialog::Rejected));
        QCOMPARE(rig.model->outcome(), BindingOutcome::Cancelled);
        QVERIFY(!rig.bindings.anyBound());
    }

    void unbindingListsTheBoundFieldsOnly() {
        Rig rig(true);
        QCOMPARE(rig.window->windowTitle(), QStringLiteral("Отмена привязки таблицы замены"));
        auto* fields = rig.get<QComboBox>("ComboBox1");
        // Only the two bound slots are listed, in slot order: entry 0 is slot 0 and entry 1 is
        // slot 2. That makes the phone number field second here rather than third.
        QCOMPARE(fields->count(), 2);
        QCOMPARE(fields->itemText(1), QStringLiteral("Телефонный номер"));
        // Unbinding needs no table, so the path box and its browse button are disabled.
        QVERIFY(!rig.get<QLineEdit>("Edit1")->isEnabled());
        QVERIFY(!rig.button("Button1")->isEnabled());
        QCOMPARE(rig.button("Button2")->text(), QStringLiteral("OK"));

        test::chooseEntry(fields, 1);
        QTest::mouseClick(rig.button("Button2"), Qt::LeftButton);
        QCOMPARE(rig.window->result(), int(QDialog::Accepted));
        // Choosing entry 1 unbinds slot 2, leaving only slot 0 bound.
        QCOMPARE(rig.bindings.boundSlots(), std::vector<int>{0});
    }
};

}  // namespace velmora

QTEST_MAIN(velmora::BindingDialogTest)
#include "binding_dialog_test.moc"
