// The filter dialogs' wiring: controls, captions and limits, and each dialog's OK, Enter,
// Cancel and Escape down to the filter it leaves. The rules are tested on the models
// (tests/filter) and the commands (tests/commands).

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

#include "dbase/table.h"
#include "gui/date_filter_dialog.h"
#include "gui/list_filter_dialog.h"
#include "gui/mask_filter_dialog.h"
#include "gui/range_filter_dialog.h"
#include "gui/support/qt_test_support.h"
#include "gui/support/widget_input.h"
#include "gui/time_filter_dialog.h"
#include "support/filter_rig.h"

namespace velmora {
namespace {

using Records = std::vector<std::uint32_t>;

// One filter dialog over a fresh model, shown offscreen on the rig's open call table; its
// outcomes are settled by the filter commands, as the program settles them.
template <typename Dialog, typename Model>
struct DialogRig : test::FilterRig {
    /// `list` and `item`: what the person picked to open the dialog.
    DialogRig(int list, int item, const std::function<Model(const AppState&)>& make) {
        // The pick is recorded on the bar before the model is built, so the settle step can see
        // which list and item opened the dialog, and the Escape and Cancel checks can later find
        // that list put back to item 0 through `selected`.
        state.filterBar.pick(list, item);
        // The model is built from the rig's state by the factory each helper below passes in; it
        // is emplaced here only after the pick, once that state is ready.
        model.emplace(make(state));
        // The dialog holds the model by reference and sends every outcome to the rig's `settle`,
        // returning its result to the dialog; `model` is declared before `dialog`, so the dialog
        // is destroyed first and never outlives the model it points at.
        dialog = std::make_unique<Dialog>(
            *model, [this](const DialogOutcome& o) { return settle(o); }, prompts);
        dialog->show();
        // A window that is not exposed only prints a warning, so the test goes on and fails later
        // on the first check that needs the window.
        if (!QTest::qWaitForWindowExposed(dialog.get())) qWarning("dialog not exposed");
    }

    // Looks up a named child of the dialog; `qFatal` ends the whole run if the name is missing, so
    // a renamed control fails at once instead of dereferencing null.
    template <typename T = QWidget>
    T* get(const char* name) const {
        // `template` is required here because `dialog`'s type depends on the template parameter
        // `Dialog`.
        T* child = dialog->template findChild<T*>(QLatin1String(name));
        if (!child) qFatal("no control %s", name);
        return child;
    }
    QLineEdit* edit(const char* name) const { return get<QLineEdit>(name); }
    QString text(const char* name) const {
        // A label's text is tried first; any other name falls back to a button, which also covers
        // check boxes through `QAbstractButton`.
        if (auto* label = dialog->template findChild<QLabel*>(QLatin1String(name)))
            return label->text();
        return get<QAbstractButton>(name)->text();
    }
    // The field gets focus first, as if a person had clicked into it, and then receives the text
    // as typed keys.
    void type(const char* name, const QString& text) {
        get(name)->setFocus();
        test::typeText(get(name), text);
    }
    void click(const char* name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    void key(const char* name, Qt::Key key) { QTest::keyClick(get(name), key); }
    // Closed means hidden, not destroyed, so `result()` and the edit fields can still be read
    // after OK or Escape.
    bool closed() const { return !dialog->isVisible(); }

    std::optional<Model> model;
    std::unique_ptr<Dialog> dialog;
};

using DateRig = DialogRig<TForm3, DateFilterModel>;
using TimeRig = DialogRig<TForm4, TimeFilterModel>;
using RangeRig = DialogRig<TForm5, RangeFilterModel>;
using ListRig = DialogRig<TForm6, ListFilterModel>;
using MaskRig = DialogRig<TForm7, MaskFilterModel>;

std::unique_ptr<DateRig> dateRig() {
    // Item 1 of the date list opens the date dialog; its model takes the state's date formats.
    return std::make_unique<DateRig>(kDateColumn, 1,
                                     [](const AppState& s) { return DateFilterModel(s.formats); });
}
std::unique_ptr<TimeRig> timeRig(int column) {
    // The time and duration dialogs share this rig; the column picks the mode, as the title checks
    // below show.
    return std::make_unique<TimeRig>(column, 1, [column](const AppState& s) {
        return TimeFilterModel(column, s.timeSeparator, s.formats);
    });
}
std::unique_ptr<RangeRig> rangeRig(int column) {
    // Item 1 of a numeric column's list opens the range dialog.
    return std::make_unique<RangeRig>(
        column, 1, [column](const AppState&) { return RangeFilterModel(column, nullptr); });
}
std::unique_ptr<ListRig> listRig(int column) {
    // Item 2 is the column's list-of-values entry.
    return std::make_unique<ListRig>(column, 2, [column](const AppState&) {
        return ListFilterModel::forColumn(column, nullptr);
    });
}
std::unique_ptr<MaskRig> maskRig() {
    // Item 1 of the phone list is the mask entry.
    return std::make_unique<MaskRig>(kPhoneNumColumn, 1,
                                     [](const AppState&) { return MaskFilterModel(); });
}

void fillDates(DateRig& r) {
    const char* fields[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"};
    // Day, month and year for the lower bound, then for the upper one: 1 March 2003 to 31 March
    // 2003; the single-digit day still yields '01.03.2003' in the filter text checked later.
    const char* values[] = {"1", "03", "2003", "31", "03", "2003"};
    for (int f = 0; f < 6; ++f) r.type(fields[f], values[f]);
}

// A dialog counts as fixed when its minimum and maximum sizes match and it is shown at that size,
// so it cannot be resized.
bool fixedFrame(const QDialog& d) {
    return d.minimumSize() == d.maximumSize() && d.size() == d.minimumSize();
}

}  // namespace

class FilterDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::reportPromptFailuresToQtTest(); }

    void dateDialogControls() {
        auto r = dateRig();
        QCOMPARE(r->dialog->objectName(), QStringLiteral("TForm3"));
        QCOMPARE(r->dialog->windowTitle(), QStringLiteral("Параметры фильтрации даты"));
        QVERIFY(fixedFrame(*r->dialog));
        QCOMPARE(r->text("Label1"), QStringLiteral("C"));
        QCOMPARE(r->text("Label1").at(0).unicode(), u'C');  // the Latin letter
        QCOMPARE(r->text("Label2"), QStringLiteral("ПО"));
        QCOMPARE(r->text("Label6"), QStringLiteral("Год"));
        QCOMPARE(r->text("Label7"), QStringLiteral("Число"));
        QCOMPARE(r->text("Button1"), QStringLiteral("ОК"));  // Cyrillic letters
        QVERIFY(r->text("Button1") != QStringLiteral("OK"));
        QCOMPARE(r->text("Button2"), QStringLiteral("Отмена"));
        QCOMPARE(r->get<QGroupBox>("GroupBox1")->title(),
                 QStringLiteral("Не учитывать следующие дни недели"));
        QCOMPARE(r->text("CheckBox1"), QStringLiteral("Понедельник"));
        QCOMPARE(r->text("CheckBox7"), QStringLiteral("Воскресенье"));
        const int lengths[] = {2, 2, 4, 2, 2, 4};
        for (int f = 0; f < 6; ++f) {
            QCOMPARE(r->edit(qPrintable(QStringLiteral("Edit%1").arg(f + 1)))->maxLength(),
                     lengths[f]);
        }
        // Edit3 holds at most four characters, so the fifth typed digit is dropped and "2003"
        // remains.
        r->type("Edit3", "20035");
        QCOMPARE(r->edit("Edit3")->text(), QStringLiteral("2003"));
    }

    void dateOkTellsWhatIsMissingThenApplies() {
        auto r = dateRig();
        // With every field empty, OK shows the missing-parts message and keeps the dialog open.
        r->prompts.expectMessage("Введены не все элементы даты!", "Сообщение");
        r->click("Button1");
        r->prompts.verifyAllShown();
        QVERIFY(!r->closed());

        fillDates(*r);
        for (const char* box : {"CheckBox6", "CheckBox7"}) {
            QCheckBox* check = r->get<QCheckBox>(box);
            // The click lands 8 pixels from the left edge, on the check indicator rather than the
            // caption.
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
            QVERIFY(check->isChecked());
        }
        r->click("Button1");
        QVERIFY(r->closed());
        QCOMPARE(r->dialog->result(), int(QDialog::Accepted));
        QCOMPARE(r->state.filter.Col_Filter[kDateColumn],
                 std::string("(Date>='01.03.2003')and(Date<='31.03.2003')"));
        // Excluding Saturday and Sunday narrows the five records that the same range shows with no
        // day checked (see the Enter test) down to records 3 and 4.
        QCOMPARE(r->shown(), (Records{3, 4}));
        QCOMPARE(r->view.count, 2LL);
    }

    // Enter in any control applies without refreshing the count; Escape cancels.
    void dateEnterAndEscape() {
        auto r = dateRig();
        fillDates(*r);
        r->key("CheckBox1", Qt::Key_Return);
        QVERIFY(r->closed());
        QCOMPARE(r->shown(), (Records{1, 2, 3, 4, 5}));
        // A count of -1 means it was not refreshed, since Enter applies the filter without
        // recounting.
        QCOMPARE(r->view.count, -1LL);

        auto escaped = dateRig();
        fillDates(*escaped);
        escaped->key("Edit6", Qt::Key_Escape);
        QVERIFY(escaped->closed());
        QCOMPARE(escaped->state.filterBar.selected(kDateColumn), 0);
        // Escape leaves no filter text, even though every date field was filled.
        QCOMPARE(escaped->state.filter.Filter_Text, std::string());
    }

    void timeDialogModesAndMessages() {
        auto time = timeRig(kTimeColumn);
        QCOMPARE(time->dialog->windowTitle(), QStringLiteral("Параметры фильтрации времени"));
        QVERIFY(fixedFrame(*time->dialog));
        // Here the buttons are the other way round from the date dialog: Button2 is OK and Button1
        // is Cancel.
        QCOMPARE(time->text("Button2"), QStringLiteral("OK"));
        QCOMPARE(time->text("Button1"), QStringLiteral("Отмена"));
        QCOMPARE(time->text("Label3"), QStringLiteral("Часы"));
        QCOMPARE(time->text("Label8"), QStringLiteral("Сек."));
        QCOMPARE(time->edit("Edit1")->maxLength(), 2);
        const char* fields[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"};
        // An upper bound with 24 hours is refused by OK with the format message, and the dialog
        // stays open.
        const char* values[] = {"9", "0", "0", "24", "0", "0"};
        for (int f = 0; f < 6; ++f) time->type(fields[f], values[f]);
        time->prompts.expectMessage("Неправильный формат даты!", "Сообщение");
        time->click("Button2");
        QVERIFY(!time->closed());
        time->key("Button1", Qt::Key_Escape);
        QVERIFY(time->closed());
        QCOMPARE(time->state.filterBar.selected(kTimeColumn), 0);

        auto duration = timeRig(kDlitColumn);
        QCOMPARE(duration->dialog->windowTitle(),
                 QStringLiteral("Параметры фильтрации длительности разговора"));
        // Hours "00" and "01", minutes "0" and "5": OK rewrites them as "0", "1" and "05" before
        // building the bounds 0:00:00 and 1:05:07.
        const char* bounds[] = {"00", "0", "0", "01", "5", "7"};
        for (int f = 0; f < 6; ++f) duration->type(fields[f], bounds[f]);
        duration->click("Button2");
        QVERIFY(duration->closed());
        // The zero rules are written back into the fields.
        QCOMPARE(duration->edit("Edit1")->text(), QStringLiteral("0"));
        QCOMPARE(duration->edit("Edit4")->text(), QStringLiteral("1"));
        QCOMPARE(duration->edit("Edit5")->text(), QStringLiteral("05"));
        QCOMPARE(duration->state.filter.Filter_Text,
                 std::string("(Dlit>='0:00:00')and(Dlit<='1:05:07')"));
        QCOMPARE(duration->view.count, 2LL);
    }

    // OK pauses before it refreshes the count; Enter applies the bounds at once.
    void rangeOkEnterAndEscape() {
        auto r = rangeRig(kCostColumn);
        QCOMPARE(r->dialog->windowTitle(), QStringLiteral("Выбирите диапазон для фильтрации"));
        QVERIFY(fixedFrame(*r->dialog));
        QCOMPARE(r->text("Label1"), QStringLiteral("C"));
        QCOMPARE(r->text("Button2"), QStringLiteral("OK"));
        r->type("Edit1", "10");
        r->prompts.expectMessage("Введены не все элементы диапазона!", "Сообщение");
        // Enter with only the lower bound filled gets the incomplete-range message and leaves the
        // dialog open.
        r->key("Edit1", Qt::Key_Return);
        QVERIFY(!r->closed());
        r->type("Edit2", "20");
        r->click("Button2");
        QVERIFY(r->closed());
        // OK calls the rig's wait hook once before refreshing the count to 3.
        QCOMPARE(r->waits, 1);
        QCOMPARE(r->view.count, 3LL);
        QCOMPARE(r->shown(), (Records{1, 2, 3}));

        auto entered = rangeRig(kInNumColumn);
        entered->type("Edit1", "102");
        entered->type("Edit2", "103");
        entered->key("Edit2", Qt::Key_Return);
        QVERIFY(entered->closed());
        // Enter skips both the wait and the recount, yet the filter on In_Num from 102 to 103 is
        // applied.
        QCOMPARE(entered->waits, 0);
        QCOMPARE(entered->view.count, -1LL);
        QCOMPARE(entered->shown(), (Records{2, 3, 5}));

        auto escaped = rangeRig(kExtLineColumn);
        // Escape, even when pressed on the OK button, cancels and puts the list back to "Все...".
        escaped->key("Button2", Qt::Key_Escape);
        QVERIFY(escaped->closed());
        QCOMPARE(escaped->state.filterBar.selected(kExtLineColumn), 0);
    }

    // Enter is the memo's new line; OK takes the lines; Cancel shows every call.
    void listOkAndCancel() {
        auto r = listRig(kInNumColumn);
        QCOMPARE(r->dialog->windowTitle(), QStringLiteral("Cписок"));
        // The first letter of the title is Latin, so the comparison checks that character by
        // itself.
        QCOMPARE(r->dialog->windowTitle().at(0).unicode(), u'C');  // the Latin letter
        QVERIFY(fixedFrame(*r->dialog));
        QCOMPARE(r->text("Label1"), QStringLiteral("Введите список"));
        // OK on an empty memo shows the empty-list message and keeps the dialog open.
        r->prompts.expectMessage("Список пуст!", "Сообщение");
        r->click("Button2");
        QVERIFY(!r->closed());
        r->type("Memo1", "101");
        // Return in the memo starts a new line instead of closing the dialog.
        r->key("Memo1", Qt::Key_Return);
        r->type("Memo1", "103");
        QVERIFY(!r->closed());
        QCOMPARE(r->get<QPlainTextEdit>("Memo1")->toPlainText(), QStringLiteral("101\n103"));
        r->click("Button2");
        QVERIFY(r->closed());
        // Each memo line becomes one equality test, and the tests are joined with `or` inside
        // brackets.
        QCOMPARE(r->state.filter.Filter_Text, std::string("((In_Num='101')or(In_Num='103'))"));
        QCOMPARE(r->view.count, 4LL);

        auto cancelled = listRig(kInNumColumn);
        // A filter on In_Num is set on both the column and the table before Cancel, so the check
        // below shows Cancel lifting it: all 6 records come back.
        cancelled->state.filter.Col_Filter[kInNumColumn] = "((In_Num='102'))";
        cancelled->state.callTable.table().setFilter("((In_Num='102'))");
        cancelled->state.callTable.table().setFiltered(true);
        cancelled->click("Button1");
        QVERIFY(cancelled->closed());
        QCOMPARE(cancelled->state.filterBar.selected(kInNumColumn), 0);
        QCOMPARE(cancelled->shown().size(), std::size_t{6});
    }

    void listEscapeAndPrefixMode() {
        auto r = listRig(kDirColumn);
        r->state.callTable.table().setFiltered(true);
        r->type("Memo1", "7");
        r->key("Memo1", Qt::Key_Escape);
        QVERIFY(r->closed());
        QCOMPARE(r->state.filterBar.selected(kDirColumn), 0);
        // Unlike Cancel, Escape here leaves the table filtered while the column's own filter stays
        // empty.
        QVERIFY(r->state.callTable.table().isFiltered());
        QCOMPARE(r->state.filter.Col_Filter[kDirColumn], std::string());

        // List 0, item 0 only feeds the pick; the prefix model opens with its prefixes one per
        // line in the memo.
        auto prefixes = std::make_unique<ListRig>(0, 0, [](const AppState&) {
            return ListFilterModel::forPrefixes({"8", "810"});
        });
        QCOMPARE(prefixes->dialog->windowTitle(), QStringLiteral("Список префиксов"));
        QCOMPARE(prefixes->get<QPlainTextEdit>("Memo1")->toPlainText(), QStringLiteral("8\n810"));
        prefixes->key("Button2", Qt::Key_Escape);
        QVERIFY(prefixes->closed());
    }

    void maskMessagesAndOk() {
        auto r = maskRig();
        QCOMPARE(r->dialog->windowTitle(), QStringLiteral("Введите маску для фильтрации"));
        QVERIFY(fixedFrame(*r->dialog));
        QCOMPARE(r->get<QGroupBox>("GroupBox1")->title(),
                 QStringLiteral("Вспомогательные символы"));
        QCOMPARE(r->text("Label1"), QStringLiteral("x - любой символ"));
        QCOMPARE(r->text("Label2"), QStringLiteral("% - произвольное число симвлов в конце маски"));
        // A mask of 41 characters is one over the 40-character limit the message states.
        r->type("Edit1", QString(41, QLatin1Char('x')));
        r->prompts.expectMessage("Маска не должна превышать 40 символов!", "Сообщение");
        r->click("Button2");
        r->edit("Edit1")->clear();
        r->type("Edit1", "8%5");
        // "%" anywhere but at the end is refused, through Enter as well as through OK.
        r->prompts.expectMessage("Символ '%' может находиться только в конце маски!",
                                 "C"
                                 "ообщение");
        r->key("Edit1", Qt::Key_Return);
        QVERIFY(!r->closed());
        r->edit("Edit1")->clear();
        r->type("Edit1", "8495x%");
        r->click("Button2");
        QVERIFY(r->closed());
        // "8495x%" keeps the numbers that start with 8495 and any one more character, here records
        // 1, 4 and 6, and OK recounts them to 3.
        QCOMPARE(r->shown(), (Records{1, 4, 6}));
        QCOMPARE(r->view.count, 3LL);

        auto entered = maskRig();
        entered->type("Edit1", "%");
        // Return on Button1 applies the mask "%" without recounting, as Enter does in the other
        // dialogs.
        entered->key("Button1", Qt::Key_Return);
        QVERIFY(entered->closed());
        QCOMPARE(entered->state.filter.Mask_Text, std::string("%"));
        QCOMPARE(entered->view.count, -1LL);
    }
};

}  // namespace velmora

// `QTEST_MAIN` supplies `main` for this test class, and the `.moc` include provides the
// meta-object code that `Q_OBJECT` needs in a `.cpp` file.
QTEST_MAIN(velmora::FilterDialogsTest)
#include "filter_dialogs_test.moc"
