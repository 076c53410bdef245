/*
 * Implements TForm2, a fixed-size dialog of absolutely placed controls that works as a view of a
 * WizardModel. createControls builds the sample line, the column fields, the format area and the
 * parameter group. connectEvents routes each button, choice and edit to a model method through
 * forward, which runs it under runCommand and then calls mirror. mirror rebuilds every control
 * from one WizardView snapshot and touches a control only where the shown value differs. It closes
 * the dialog once the model reports Saved or Cancelled. eventFilter holds the key rules of the
 * number fields.
 */
#include "gui/template_wizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <string>
#include <utility>
#include <vector>

#include "commands/command_runner.h"
#include "templates/wizard_columns.h"
#include "templates/wizard_params.h"

namespace velmora {
namespace {

// QString::fromStdString and toStdString both treat the std::string as UTF-8, so the model's texts
// cross in that encoding.
QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

std::string toUtf8(const QString& text) { return text.toStdString(); }

// Keeps a selection drawn as strongly when the widget loses focus, so the marked column or
// piece stays in sight while the user works with the other controls.
void keepSelectionVisible(QWidget* widget) {
    // The active highlight colours are copied into the inactive group, so a selection looks the
    // same with or without focus.
    QPalette palette = widget->palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    widget->setPalette(palette);
}

// The sample line: read-only, one unwrapped line in a fixed-width font; reports the end of
// every mouse action after the selection has settled.
class SampleLineView : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    // Set by the owning dialog. It is checked before the call, so when it is empty, releases do
    // nothing more.
    std::function<void()> mouseUp;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The base handler runs first, so the selection is final when mouseUp reads it.
        QPlainTextEdit::mouseReleaseEvent(event);
        if (mouseUp) mouseUp();
    }
};

// The fragment of a custom format: read-only so it always matches the column it came from;
// keeps its selection when focus moves on to the element list.
class FragmentEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> mouseUp;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLineEdit::mouseReleaseEvent(event);
        if (mouseUp) mouseUp();
    }
    void focusOutEvent(QFocusEvent* event) override {
        // The selection is read before the base handler, because QLineEdit's focus-out can clear
        // it. selectionStart is -1 when nothing is selected, and then nothing is restored.
        const int start = selectionStart();
        const int length = selectionLength();
        QLineEdit::focusOutEvent(event);
        if (start >= 0) setSelection(start, length);
    }
};

// Key filter of the number fields: digits and Backspace pass, Enter is the caller's, other
// characters (pasting included) are dropped; keys without a character (arrows, Delete, Tab)
// keep their usual meaning.
enum class KeyVerdict { Pass, Drop, Enter };

KeyVerdict digitKey(const QKeyEvent* key) {
    // Both the main Return key and the keypad Enter count.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return KeyVerdict::Enter;
    // Checked before the character tests, so the paste shortcut is dropped whatever text it
    // carries.
    if (key->matches(QKeySequence::Paste)) return KeyVerdict::Drop;
    const QString text = key->text();
    // Keys with no text, or with a control character (below space or 0x7F), pass. These include
    // Backspace, arrows and Delete.
    if (text.isEmpty() || text.at(0) < QLatin1Char(' ') || text.at(0) == QChar(0x7F))
        return KeyVerdict::Pass;
    // Only a single ASCII digit 0–9 passes. isDigit alone would accept digits of other scripts,
    // which the below-0x80 test rejects.
    return text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 0x80
               ? KeyVerdict::Pass
               : KeyVerdict::Drop;
}

// Digit-only fields take no drops and offer no context menu with "Paste".
void makeDigitField(QLineEdit* edit) {
    // This blocks the mouse routes to pasting. Keyboard paste is dropped by digitKey through the
    // event filter.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setAcceptDrops(false);
}

// ---- Showing the view: each setter leaves a control alone when it already shows the value,
// so the caret and scroll position of what the user is working in stay where they are.

template <typename Control>
void showText(Control* control, const std::string& text) {
    const QString shown = fromUtf8(text);
    // setText moves the caret to the end, so it is called only when the text changed.
    if (control->text() != shown) control->setText(shown);
}

bool sameEntries(const QComboBox* combo, const std::vector<std::string>& entries) {
    // A different count answers false before any text is compared.
    if (combo->count() != static_cast<int>(entries.size())) return false;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) != fromUtf8(entries[static_cast<std::size_t>(i)])) return false;
    return true;
}

void showEntries(QComboBox* combo, const std::vector<std::string>& entries, int current) {
    // Refilled only when the entries differ. The connections use activated, which programmatic
    // changes here do not emit.
    if (!sameEntries(combo, entries)) {
        combo->clear();
        for (const std::string& entry : entries) combo->addItem(fromUtf8(entry));
    }
    if (combo->currentIndex() != current) combo->setCurrentIndex(current);
}

void showEntries(QListWidget* list, const std::vector<std::string>& entries, int current) {
    // Blocked because currentRowChanged is connected to selectParam and would fire on clear,
    // addItem and setCurrentRow.
    const QSignalBlocker blocker(list);
    bool same = list->count() == static_cast<int>(entries.size());
    for (int i = 0; same && i < list->count(); ++i)
        same = list->item(i)->text() == fromUtf8(entries[static_cast<std::size_t>(i)]);
    if (!same) {
        list->clear();
        for (const std::string& entry : entries) list->addItem(fromUtf8(entry));
    }
    if (list->currentRow() != current) list->setCurrentRow(current);
}

void showSelection(QPlainTextEdit* view, TextSelection selection) {
    QTextCursor cursor = view->textCursor();
    // end is one past the last selected character: start 4 and length 3 select positions 4, 5 and
    // 6, so end is 7.
    const int end = selection.start + selection.length;
    // An equal selection is left untouched, so the horizontal scroll of the sample stays where the
    // user put it.
    if (cursor.selectionStart() == selection.start && cursor.selectionEnd() == end) return;
    cursor.setPosition(selection.start);
    // KeepAnchor leaves the anchor at start and moves the cursor to end, which selects the range
    // between them.
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
}

void showSelection(QLineEdit* edit, TextSelection selection) {
    // With a length the range is selected. With none, any selection is dropped and the caret is
    // set to start.
    if (selection.length > 0) {
        if (edit->selectionStart() != selection.start ||
            edit->selectionLength() != selection.length)
            edit->setSelection(selection.start, selection.length);
    } else if (edit->hasSelectedText() || edit->cursorPosition() != selection.start) {
        edit->deselect();
        edit->setCursorPosition(selection.start);
    }
}

}  // namespace

TForm2::TForm2(Mode mode, Prompts& prompts, InstallFolder installFolder, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_model(mode, prompts, std::move(installFolder)) {
    // Controls must exist before they are connected, and both before mirror fills them.
    createControls();
    connectEvents();
    mirror();
}

TForm2::~TForm2() = default;

void TForm2::createControls() {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Создание нового формата"));
    // The size is fixed because every control below is placed at absolute pixel positions.
    setFixedSize(790, 480);

    auto label = [](QWidget* parent, const char* name, const QString& text, int x, int y,
                    int w = 210) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(x, y, w, 18);
        return l;
    };
    // Buttons are not auto-default, so Enter in a field does not press a dialog button. Enter in
    // the number fields goes to eventFilter instead.
    auto button = [](QWidget* parent, const char* name, const QString& text, int x, int y, int w) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, y, w, 28);
        b->setAutoDefault(false);
        return b;
    };
    auto combo = [](QWidget* parent, const char* name, int x, int y, int w) {
        auto* c = new QComboBox(parent);
        c->setObjectName(QLatin1String(name));
        c->setGeometry(x, y, w, 26);
        return c;
    };
    auto edit = [](QWidget* parent, const char* name, int x, int y, int w) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(x, y, w, 26);
        return e;
    };

    // The sample across the top.
    Button1 = button(this, "Button1", QString(), 10, 10, 230);
    auto* sample = new SampleLineView(this);
    // RichEdit1 is assigned just below, but this callback only runs on a later mouse release. With
    // no selection, QTextCursor::selectionStart is the caret position, so a plain click also marks
    // a column end there.
    sample->mouseUp = [this] {
        const int position = RichEdit1->textCursor().selectionStart();
        forward([=, this] { m_model.markColumnEnd(position); });
    };
    RichEdit1 = sample;
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(10, 46, 770, 62);
    RichEdit1->setReadOnly(true);
    // Only the mouse selects in the sample, so every selection change ends in a release and
    // reaches mouseUp.
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // One unwrapped line: the horizontal bar stays on to scroll along it and the vertical bar
    // never shows.
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    keepSelectionVisible(RichEdit1);

    // The current column: kind, offset, length, mandatory flag.
    Label1 = label(this, "Label1", QStringLiteral("Названия столбцов"), 10, 120);
    ComboBox1 = combo(this, "ComboBox1", 10, 140, 210);
    for (const std::string& name : columnKindNames()) ComboBox1->addItem(fromUtf8(name));
    Label2 = label(this, "Label2", QStringLiteral("Смещение"), 10, 176, 100);
    Edit1 = edit(this, "Edit1", 10, 196, 100);
    Edit1->setReadOnly(true);
    Edit1->setEnabled(false);  // shows the offset, never edited
    Label3 = label(this, "Label3", QStringLiteral("Длина"), 120, 176, 100);
    Edit2 = edit(this, "Edit2", 120, 196, 100);
    makeDigitField(Edit2);
    // Length takes digits only. Enter and losing focus both confirm it (see eventFilter).
    Edit2->installEventFilter(this);
    CheckBox1 = new QCheckBox(QStringLiteral("Фиксир. параметр"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(10, 234, 210, 22);

    // The format area.
    Label4 = label(this, "Label4", QString(), 250, 120, 250);
    ComboBox2 = combo(this, "ComboBox2", 250, 140, 210);
    Label5 = label(this, "Label5", QString(), 250, 176, 250);
    auto* fragment = new FragmentEdit(this);
    fragment->mouseUp = [this] {
        // A selection's start or the bare caret marks the end of the next piece of the fragment.
        const int position =
            Edit3->hasSelectedText() ? Edit3->selectionStart() : Edit3->cursorPosition();
        forward([=, this] { m_model.markPieceEnd(position); });
    };
    Edit3 = fragment;
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setGeometry(250, 196, 210, 26);
    Edit3->setReadOnly(true);
    Edit3->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    keepSelectionVisible(Edit3);
    Label6 = label(this, "Label6", QStringLiteral("Укажите элемент"), 250, 232, 250);
    ComboBox3 = combo(this, "ComboBox3", 250, 252, 210);
    Button5 = button(this, "Button5", QString(), 250, 290, 100);
    Button6 = button(this, "Button6", QStringLiteral("Отмена"), 360, 290, 100);
    Label7 = label(this, "Label7", QString(), 250, 328, 300);

    // The parameters of a dialled-number column.
    GroupBox1 = new QGroupBox(QStringLiteral("Настройка параметров"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(250, 116, 530, 310);
    Label10 = label(GroupBox1, "Label10", QStringLiteral("Тип параметра"), 10, 24, 240);
    ComboBox4 = combo(GroupBox1, "ComboBox4", 10, 44, 240);
    for (const std::string& name : paramKindNames()) ComboBox4->addItem(fromUtf8(name));
    Label11 = label(GroupBox1, "Label11", QString(), 10, 80, 240);
    Edit6 = edit(GroupBox1, "Edit6", 10, 100, 240);
    makeDigitField(Edit6);
    Edit6->installEventFilter(this);
    Label15 = label(GroupBox1, "Label15", QString(), 10, 136, 240);
    Edit8 = edit(GroupBox1, "Edit8", 10, 156, 240);
    Label12 = label(GroupBox1, "Label12", QString(), 10, 192, 240);
    Edit7 = edit(GroupBox1, "Edit7", 10, 212, 240);
    // Edit7 is filtered only while the view reports valueDigitsOnly. Edit8 has no filter and takes
    // any text.
    Edit7->installEventFilter(this);
    Label13 = label(GroupBox1, "Label13", QStringLiteral("Размещение в базе"), 10, 248, 240);
    ComboBox5 = combo(GroupBox1, "ComboBox5", 10, 268, 240);
    for (const std::string& name : paramTargetNames()) ComboBox5->addItem(fromUtf8(name));
    Label14 = label(GroupBox1, "Label14", QStringLiteral("Параметры"), 270, 24, 250);
    ListBox1 = new QListWidget(GroupBox1);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(270, 44, 250, 214);
    Button7 = button(GroupBox1, "Button7", QStringLiteral("Добавить"), 270, 268, 120);
    Button8 = button(GroupBox1, "Button8", QStringLiteral("Удалить"), 400, 268, 120);

    // The step buttons.
    Button3 = button(this, "Button3", QStringLiteral("Назад..."), 430, 442, 110);
    Button2 = button(this, "Button2", QString(), 550, 442, 110);
    Button4 = button(this, "Button4", QStringLiteral("Отмена"), 670, 442, 110);
}

void TForm2::connectEvents() {
    // Each helper binds a control's signal to a WizardModel member through a member pointer, so
    // every route shares forward.
    auto onClick = [this](QPushButton* button, void (WizardModel::*event)()) {
        connect(button, &QPushButton::clicked, this,
                [this, event] { forward([&] { (m_model.*event)(); }); });
    };
    auto onChoice = [this](QComboBox* combo, void (WizardModel::*event)(int)) {
        // activated is emitted only for the user's choices, not for setCurrentIndex in mirror.
        connect(combo, &QComboBox::activated, this,
                [this, event](int index) { forward([&] { (m_model.*event)(index); }); });
    };
    auto onEdit = [this](QLineEdit* edit, void (WizardModel::*event)(std::string)) {
        // textEdited, not textChanged, so mirror's setText never reaches the model.
        connect(edit, &QLineEdit::textEdited, this, [this, event](const QString& text) {
            forward([&] { (m_model.*event)(toUtf8(text)); });
        });
    };

    onClick(Button1, &WizardModel::load);
    onChoice(ComboBox1, &WizardModel::chooseKind);
    onEdit(Edit2, &WizardModel::editLength);
    // toggled also fires on setChecked, which is why mirror blocks this box's signals.
    connect(CheckBox1, &QCheckBox::toggled, this,
            [this](bool checked) { forward([&] { m_model.setMandatory(checked); }); });
    onClick(Button2, &WizardModel::next);
    onClick(Button3, &WizardModel::back);
    onClick(Button4, &WizardModel::cancel);

    onChoice(ComboBox2, &WizardModel::chooseFormat);
    onChoice(ComboBox3, &WizardModel::chooseElement);
    onClick(Button5, &WizardModel::acceptPiece);
    onClick(Button6, &WizardModel::restartFormat);

    onChoice(ComboBox4, &WizardModel::chooseParamKind);
    onChoice(ComboBox5, &WizardModel::chooseTarget);
    onEdit(Edit6, &WizardModel::editOffsetText);
    onEdit(Edit8, &WizardModel::editMarkerText);
    onEdit(Edit7, &WizardModel::editValueText);
    onClick(Button7, &WizardModel::addParam);
    onClick(Button8, &WizardModel::deleteParam);
    // A click, also on the entry already selected, and moving through the list with the keys
    // both show the parameter; rows the view sets itself are set with signals blocked.
    connect(ListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = ListBox1->row(item);
        forward([&] { m_model.selectParam(row); });
    });
    connect(ListBox1, &QListWidget::currentRowChanged, this,
            [this](int row) { forward([&] { m_model.selectParam(row); }); });
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Edit7's rule is read from the view on each key press, so it follows the parameter kind
        // currently chosen.
        const bool digitsOnly = watched == Edit2 || watched == Edit6 ||
                                (watched == Edit7 && m_model.view().valueDigitsOnly);
        // Other watched objects, and Edit7 while free text is allowed, go to the base filter.
        if (!digitsOnly) return QDialog::eventFilter(watched, event);
        switch (digitKey(key)) {
            case KeyVerdict::Pass:
                // false lets the field handle the key as usual.
                return false;
            case KeyVerdict::Drop:
                // true consumes the key, so the field never sees it.
                return true;
            case KeyVerdict::Enter:
                // Enter is consumed in all three fields, but only the length field turns it into a
                // confirmation.
                if (watched == Edit2) forward([this] { m_model.confirmLength(); });
                return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == Edit2) {
        forward([this] { m_model.confirmLength(); });
    }
    return QDialog::eventFilter(watched, event);
}

void TForm2::forward(const std::function<void()>& event) {
    // Signals raised by the view's own changes (focus leaving a field it disables) are not
    // the person's, and a closing window takes no more events.
    if (m_mirroring || m_model.outcome() != WizardOutcome::Open) return;
    // mirror runs whether or not the command reported an error, so the controls always show the
    // model's state afterwards.
    runCommand(m_prompts, event);
    mirror();
}

void TForm2::mirror() {
    m_mirroring = true;
    // The view is copied once, so every control below is filled from the same state.
    const WizardView v = m_model.view();

    showText(Button1, v.loadCaption);
    Button1->setEnabled(v.loadEnabled);
    // setPlainText resets the selection and scroll, so it is called only for new text. The
    // selection is applied after it.
    if (RichEdit1->toPlainText() != fromUtf8(v.sample)) RichEdit1->setPlainText(fromUtf8(v.sample));
    RichEdit1->setEnabled(v.sampleEnabled);
    showSelection(RichEdit1, v.sampleSelection);
    // Set directly: the choice boxes are wired to activated, which this does not emit.
    ComboBox1->setCurrentIndex(v.kind);
    ComboBox1->setEnabled(v.kindEnabled);
    showText(Edit1, v.offset);
    showText(Edit2, v.length);
    Edit2->setEnabled(v.lengthEnabled);
    {
        // Keeps setChecked from emitting toggled at all while the view is shown.
        const QSignalBlocker blocker(CheckBox1);
        CheckBox1->setChecked(v.mandatory);
    }
    CheckBox1->setVisible(v.mandatoryVisible);
    showText(Button2, v.nextCaption);
    Button2->setEnabled(v.nextEnabled);
    Button3->setEnabled(v.backEnabled);

    // The format controls share one visibility flag. Label7 has its own.
    for (QWidget* w : std::initializer_list<QWidget*>{Label4, ComboBox2, Label5, Edit3, Label6,
                                                      ComboBox3, Button5, Button6})
        w->setVisible(v.formatVisible);
    showText(Label4, v.formatCaption);
    showEntries(ComboBox2, v.formats, v.format);
    showText(Label5, v.fragmentCaption);
    showText(Edit3, v.fragment);
    Edit3->setEnabled(v.fragmentEnabled);
    // Set after the text, since setText would replace the selection.
    showSelection(Edit3, v.fragmentSelection);
    showEntries(ComboBox3, v.elements, v.element);
    ComboBox3->setEnabled(v.elementEnabled);
    showText(Button5, v.pieceCaption);
    Button5->setEnabled(v.pieceEnabled);
    showText(Label7, v.pattern);
    Label7->setVisible(v.patternVisible);

    GroupBox1->setVisible(v.paramsVisible);
    showText(Label11, v.captions.offset);
    showText(Label15, v.captions.marker);
    showText(Label12, v.captions.value);
    ComboBox4->setCurrentIndex(v.paramKind);
    ComboBox5->setCurrentIndex(v.target);
    ComboBox5->setEnabled(v.targetEnabled);
    showText(Edit6, v.offsetText);
    showText(Edit8, v.markerText);
    showText(Edit7, v.valueText);
    // Sets the list and its row with signals blocked, so the model is not told of its own
    // selection.
    showEntries(ListBox1, v.params, v.paramRow);
    Button7->setEnabled(v.addEnabled);
    Button8->setEnabled(v.deleteEnabled);
    // The flag is cleared before closing. Once the outcome is no longer Open, forward ignores any
    // further signals anyway.
    m_mirroring = false;

    // Saved closes the dialog as accepted and Cancelled as rejected. While Open it stays.
    if (v.outcome == WizardOutcome::Saved) accept();
    if (v.outcome == WizardOutcome::Cancelled) reject();
}

}  // namespace velmora
