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
#include <algorithm>
#include <functional>
#include <new>
#include <utility>

#include "commands/command_runner.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/numbers.h"
#include "platform/text_file.h"
#include "templates/template_file.h"
#include "templates/wizard_columns.h"
#include "templates/wizard_params.h"
#include "templates/wizard_sample.h"

namespace velmora {
namespace {

const QString kLoadTemplateCaption = QStringLiteral("Загрузить файл шаблона...");
const QString kNext = QStringLiteral("Далее...");
const QString kDone = QStringLiteral("Готово");
const char* const kAtcFilter = "ATC файл (.atc) (*.atc)";

QString fromCp1251(const std::string& bytes) { return QString::fromStdString(cp1251ToUtf8(bytes)); }

// The sample line or a fragment of it for display: one character per byte, with control
// characters (a tab, say) shown as a middle dot, so every place in the view is the same
// place in the log line.
QString sampleText(const std::string& cp1251) {
    QString text = fromCp1251(cp1251);
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QChar(0x00B7);
    return text;
}

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

// A line edit's text as cp1251. A pasted line break is dropped: template texts are lines.
std::string cp1251Text(const QLineEdit* edit) {
    QString text = edit->text();
    text.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    return utf8ToCp1251(text.toStdString());
}

// Keeps a selection drawn as strongly when the widget loses focus, so the marked column or
// piece stays in sight while the user works with the other controls.
void keepSelectionVisible(QWidget* widget) {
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
    std::function<void()> mouseUp;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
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
        const int start = selectionStart();
        const int length = static_cast<int>(selectedText().size());
        QLineEdit::focusOutEvent(event);
        if (start >= 0) setSelection(start, length);
    }
};

// Key filter of the number fields: digits and Backspace pass, Enter is the caller's, other
// characters (pasting included) are dropped; keys without a character (arrows, Delete, Tab)
// keep their usual meaning.
enum class KeyVerdict { Pass, Drop, Enter };

KeyVerdict digitKey(const QKeyEvent* key) {
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return KeyVerdict::Enter;
    if (key->matches(QKeySequence::Paste)) return KeyVerdict::Drop;
    const QString text = key->text();
    if (text.isEmpty() || text.at(0) < QLatin1Char(' ') || text.at(0) == QChar(0x7F))
        return KeyVerdict::Pass;
    return text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 0x80
               ? KeyVerdict::Pass
               : KeyVerdict::Drop;
}

// Digit-only fields take no drops and offer no context menu with "Paste".
void makeDigitField(QLineEdit* edit) {
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setAcceptDrops(false);
}

}  // namespace

TForm2::TForm2(Mode mode, Prompts& prompts, InstallFolder installFolder, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_installFolder(std::move(installFolder)) {
    createControls();
    if (mode == Mode::EditTemplate) {
        Button1->setText(kLoadTemplateCaption);
        Edit2->setEnabled(false);
        RichEdit1->setEnabled(false);
    }
}

TForm2::~TForm2() = default;

bool TForm2::editMode() const { return Button1->text() == kLoadTemplateCaption; }

void TForm2::createControls() {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Создание нового формата"));
    setFixedSize(790, 480);

    auto label = [](QWidget* parent, const char* name, const QString& text, int x, int y,
                    int w = 210) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(x, y, w, 18);
        return l;
    };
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
    Button1 = button(this, "Button1", QStringLiteral("Загрузить пример лога..."), 10, 10, 230);
    auto* sample = new SampleLineView(this);
    sample->mouseUp = [this] { RichEdit1MouseUp(); };
    RichEdit1 = sample;
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(10, 46, 770, 62);
    RichEdit1->setReadOnly(true);
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    keepSelectionVisible(RichEdit1);

    // The current column: kind, offset, length, mandatory flag.
    Label1 = label(this, "Label1", QStringLiteral("Названия столбцов"), 10, 120);
    ComboBox1 = combo(this, "ComboBox1", 10, 140, 210);
    for (const std::string& name : columnKindNames()) ComboBox1->addItem(fromUtf8(name));
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEnabled(false);
    Label2 = label(this, "Label2", QStringLiteral("Смещение"), 10, 176, 100);
    Edit1 = edit(this, "Edit1", 10, 196, 100);
    Edit1->setReadOnly(true);
    Edit1->setEnabled(false);
    Label3 = label(this, "Label3", QStringLiteral("Длина"), 120, 176, 100);
    Edit2 = edit(this, "Edit2", 120, 196, 100);
    Edit2->setEnabled(false);
    makeDigitField(Edit2);
    Edit2->installEventFilter(this);
    CheckBox1 = new QCheckBox(QStringLiteral("Фиксир. параметр"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(10, 234, 210, 22);
    CheckBox1->hide();

    // The format area.
    Label4 = label(this, "Label4", QString(), 250, 120, 250);
    ComboBox2 = combo(this, "ComboBox2", 250, 140, 210);
    Label5 = label(this, "Label5", QString(), 250, 176, 250);
    auto* fragment = new FragmentEdit(this);
    fragment->mouseUp = [this] { Edit3MouseUp(); };
    Edit3 = fragment;
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setGeometry(250, 196, 210, 26);
    Edit3->setReadOnly(true);
    Edit3->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    keepSelectionVisible(Edit3);
    Label6 = label(this, "Label6", QStringLiteral("Укажите элемент"), 250, 232, 250);
    ComboBox3 = combo(this, "ComboBox3", 250, 252, 210);
    Button5 = button(this, "Button5", kNext, 250, 290, 100);
    Button6 = button(this, "Button6", QStringLiteral("Отмена"), 360, 290, 100);
    Label7 = label(this, "Label7", QString(), 250, 328, 300);
    for (QWidget* w : std::initializer_list<QWidget*>{Label4, ComboBox2, Label5, Edit3, Label6,
                                                      ComboBox3, Button5, Button6})
        w->hide();

    // The parameters of a dialled-number column.
    GroupBox1 = new QGroupBox(QStringLiteral("Настройка параметров"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(250, 116, 530, 310);
    Label10 = label(GroupBox1, "Label10", QStringLiteral("Тип параметра"), 10, 24, 240);
    ComboBox4 = combo(GroupBox1, "ComboBox4", 10, 44, 240);
    for (const std::string& name : paramKindNames()) ComboBox4->addItem(fromUtf8(name));
    ComboBox4->setCurrentIndex(-1);
    const ParamCaptions fixed = paramCaptions(ParamKind::Fixed);
    Label11 = label(GroupBox1, "Label11", fromUtf8(fixed.offset), 10, 80, 240);
    Edit6 = edit(GroupBox1, "Edit6", 10, 100, 240);
    makeDigitField(Edit6);
    Edit6->installEventFilter(this);
    Label15 = label(GroupBox1, "Label15", fromUtf8(fixed.marker), 10, 136, 240);
    Edit8 = edit(GroupBox1, "Edit8", 10, 156, 240);
    Label12 = label(GroupBox1, "Label12", fromUtf8(fixed.value), 10, 192, 240);
    Edit7 = edit(GroupBox1, "Edit7", 10, 212, 240);
    Edit7->installEventFilter(this);
    Label13 = label(GroupBox1, "Label13", QStringLiteral("Размещение в базе"), 10, 248, 240);
    ComboBox5 = combo(GroupBox1, "ComboBox5", 10, 268, 240);
    for (const std::string& name : paramTargetNames()) ComboBox5->addItem(fromUtf8(name));
    ComboBox5->setCurrentIndex(-1);
    ComboBox5->setEnabled(false);
    Label14 = label(GroupBox1, "Label14", QStringLiteral("Параметры"), 270, 24, 250);
    ListBox1 = new QListWidget(GroupBox1);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(270, 44, 250, 214);
    Button7 = button(GroupBox1, "Button7", QStringLiteral("Добавить"), 270, 268, 120);
    Button7->setEnabled(false);
    Button8 = button(GroupBox1, "Button8", QStringLiteral("Удалить"), 400, 268, 120);
    Button8->setEnabled(false);
    GroupBox1->hide();

    // The step buttons.
    Button3 = button(this, "Button3", QStringLiteral("Назад..."), 430, 442, 110);
    Button3->setEnabled(false);
    Button2 = button(this, "Button2", kNext, 550, 442, 110);
    Button2->setEnabled(false);
    Button4 = button(this, "Button4", QStringLiteral("Отмена"), 670, 442, 110);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(ComboBox1, &QComboBox::activated, this, [this](int i) { ComboBox1Select(i); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(ComboBox2, &QComboBox::activated, this, [this](int i) { ComboBox2Select(i); });
    connect(ComboBox3, &QComboBox::activated, this, [this](int i) { ComboBox3Select(i); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(ComboBox4, &QComboBox::activated, this, [this](int i) { ComboBox4Select(i); });
    connect(ComboBox5, &QComboBox::activated, this, [this](int i) { ComboBox5Select(i); });
    connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    connect(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
    // A click, also on the entry already selected, and moving through the list with the keys
    // both show the parameter; rows selected by the wizard itself are set with signals blocked.
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == Edit2) return Edit2KeyPress(key);
        if (watched == Edit6) return Edit6KeyPress(key);
        if (watched == Edit7) return Edit7KeyPress(key);
    } else if (event->type() == QEvent::FocusOut && watched == Edit2) {
        Edit2Exit();
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Sample, columns and steps ------------------------------------------------------------

void TForm2::Button1Click() {
    if (editMode())
        loadTemplate();
    else
        loadSample();
}

void TForm2::loadSample() {
    FileChoice choice;
    choice.title = "Выбирите лог файл для примера";
    choice.initialDir = m_installFolder.path(Subfolder::Logs);
    choice.filter = "Все файлы (*)";
    choice.defaultExt = "txt";
    const auto path = m_prompts.chooseOpenFile(choice);
    if (!path) return;

    const SampleLine sample = readSampleLine(*path);
    if (sample.refusal) {
        m_prompts.message(sample.refusal->text, sample.refusal->caption);
        return;
    }
    m_sample = sample.line;
    RichEdit1->setPlainText(sampleText(m_sample));
    m_current = 1;
    m_columnStart = 0;
    m_columnLength = 0;
    showColumnSelection();
    Edit1->setText(QStringLiteral("0"));
    Button1->setEnabled(false);
    Edit2->setEnabled(true);
}

void TForm2::loadTemplate() {
    FileChoice choice;
    choice.title = "Выбирите шаблон базы данных";
    choice.initialDir = m_installFolder.path(Subfolder::Atc);
    choice.filter = kAtcFilter;
    choice.defaultExt = "atc";
    const auto path = m_prompts.chooseOpenFile(choice);
    if (!path) return;

    std::optional<std::string> bytes;
    try {
        bytes = readWholeFile(*path);
    } catch (const std::bad_alloc&) {
        m_prompts.message("Невозможно выделить память!", "Сообщение");
        return;
    }
    if (!bytes) {
        m_prompts.message("Невозможно открыть файл!", "Ошибка");
        return;
    }

    Template tpl;
    std::string sample;
    const bool read = runCommand(m_prompts, [&] {
        tpl = readTemplateText(*bytes);
        sample = rebuildSampleLine(tpl);
    });
    if (!read) return;
    // A template without columns has nothing to step through or save.
    if (tpl.items.empty()) {
        m_prompts.message("Файл шаблона пуст!", "Сообщение");
        return;
    }

    m_template = std::move(tpl);
    m_sample = std::move(sample);
    RichEdit1->setPlainText(sampleText(m_sample));
    // The list always mirrors the parameter list, also while another kind is shown, so a
    // column turned into a dialled number deletes the parameter the user picked.
    fillParamList();
    m_current = 1;
    showItem(0);
    Button1->setEnabled(false);
    ComboBox1->setEnabled(true);
    updateNextButton();
}

// Shows a stored item for revisiting (edit mode): its place, kind, flag, and the format
// controls or parameters of its kind.
void TForm2::showItem(std::size_t index) {
    const TemplateItem& item = m_template.items[index];
    m_columnStart = item.offset;
    m_columnLength = item.length;
    showColumnSelection();
    Edit1->setText(QString::number(item.offset));
    Edit2->setText(QString::number(item.length));

    hideColumnDetails();
    ComboBox1->setCurrentIndex(isKnownKind(item.kindCode) ? item.kindCode : -1);
    CheckBox1->setChecked(item.mandatory == 1);
    CheckBox1->setVisible(item.kind() != ItemKind::Skip);
    if (!readyFormats(item.kind()).empty()) showFormatControls(item.kind());
    if (item.kind() == ItemKind::DialledNumber) {
        fillParamList();
        GroupBox1->show();
    }
    m_settled = true;
    ComboBox1->setEnabled(true);
}

void TForm2::RichEdit1MouseUp() {
    if (m_current == 0 || editMode()) return;
    QTextCursor cursor = RichEdit1->textCursor();
    const int s = cursor.selectionStart();
    if (m_columnStart >= s) {
        cursor.setPosition(s);
        RichEdit1->setTextCursor(cursor);
        m_columnLength = 0;
        updateNextButton();
        return;
    }
    m_columnLength = s - m_columnStart;
    Edit2->setText(QString::number(m_columnLength));
    showColumnSelection();
    ComboBox1->setEnabled(true);
    updateNextButton();
}

bool TForm2::Edit2KeyPress(QKeyEvent* key) {
    switch (digitKey(key)) {
        case KeyVerdict::Pass:
            return false;
        case KeyVerdict::Drop:
            return true;
        case KeyVerdict::Enter:
            applyTypedLength();
            return true;
    }
    return false;
}

void TForm2::Edit2Exit() { applyTypedLength(); }

// A length typed into Edit2 marks the column, unless it would pass the end of the sample.
void TForm2::applyTypedLength() {
    if (m_current == 0 || editMode() || isComplete()) return;
    const std::optional<std::int32_t> length = parseInt(Edit2->text().toStdString());
    if (!length || *length < 0) return;
    if (static_cast<long long>(m_columnStart) + *length > sampleLength()) return;
    m_columnLength = *length;
    showColumnSelection();
    ComboBox1->setEnabled(true);
    updateNextButton();
}

void TForm2::ComboBox1Select(int kind) {
    hideColumnDetails();
    CheckBox1->show();
    const auto itemKind = static_cast<ItemKind>(kind);
    switch (mandatoryDefault(itemKind)) {
        case MandatoryDefault::Hidden:
            CheckBox1->hide();
            break;
        case MandatoryDefault::Ticked:
            CheckBox1->setChecked(true);
            break;
        case MandatoryDefault::Cleared:
            CheckBox1->setChecked(false);
            break;
    }
    if (!readyFormats(itemKind).empty()) {
        showFormatControls(itemKind);
        m_settled = false;  // until a format is chosen or composed
    } else if (itemKind == ItemKind::DialledNumber) {
        GroupBox1->show();
        Button8->setEnabled(ListBox1->currentRow() >= 0);
        // The one parameter list is shared by every dialled-number column: once it holds
        // parameters the column can be stored without adding another.
        m_settled = !m_template.numbParams.empty();
    } else {
        ComboBox2->clear();
        m_settled = true;
    }
    updateNextButton();
}

void TForm2::Button2Click() {
    if (isComplete()) {
        finish();
        return;
    }
    const int kind = ComboBox1->currentIndex();
    if (kind < 0 || !columnMarked()) return;  // nothing is stored with an undefined kind

    const auto index = static_cast<std::size_t>(m_current - 1);
    ColumnChoice choice;
    choice.offset = m_columnStart;
    choice.length = m_columnLength;
    choice.kindCode = kind;
    choice.mandatory = CheckBox1->isChecked();
    const int format = ComboBox2->currentIndex();
    if (format >= 0 && format < static_cast<int>(readyFormats(static_cast<ItemKind>(kind)).size()))
        choice.readyFormat = format;
    storeColumn(m_template, index, choice);

    // In edit mode the template's own last item ends it, so no item is ever dropped.
    const bool last =
        editMode() ? index + 1 >= m_template.items.size()
                   : static_cast<long long>(m_columnStart) + m_columnLength >= sampleLength();
    hideColumnDetails();
    if (last) {
        // Complete: only "Готово", "Назад..." and "Отмена" remain, so nothing can be changed
        // here that would not be saved.
        Button2->setText(kDone);
        ComboBox1->setEnabled(false);
        CheckBox1->hide();
        Edit2->setEnabled(false);
    } else {
        ComboBox1->setCurrentIndex(-1);
        ComboBox1->setEnabled(false);
        m_settled = false;
    }
    Button3->setEnabled(true);
    ++m_current;

    if (editMode()) {
        if (!last) showItem(index + 1);
    } else {
        m_columnStart += m_columnLength;
        m_columnLength = 0;
        Edit1->setText(QString::number(m_columnStart));
        Edit2->setText(QStringLiteral("0"));
        showColumnSelection();
    }
    updateNextButton();
}

void TForm2::Button3Click() {
    if (m_current < 2) return;
    const bool fromComplete = isComplete();
    hideColumnDetails();
    CheckBox1->show();
    Button2->setText(kNext);
    m_settled = false;

    const auto previous = static_cast<std::size_t>(m_current - 2);
    const TemplateItem& item = m_template.items[previous];
    m_columnStart = item.offset;
    m_columnLength = item.length;
    showColumnSelection();
    Edit1->setText(QString::number(item.offset));
    Edit2->setText(QString::number(item.length));
    if (m_current == 2) Button3->setEnabled(false);

    if (editMode()) {
        showItem(previous);
    } else {
        // The column is defined anew; parameters added for a dialled number go with it.
        if (ComboBox1->currentIndex() == static_cast<int>(ItemKind::DialledNumber)) {
            m_template.numbParams.clear();
            {
                const QSignalBlocker blocker(ListBox1);
                ListBox1->clear();
            }
            clearParamInputs();
            Button8->setEnabled(false);
            GroupBox1->hide();
        }
        // Complete had locked the kind list; otherwise it waits for the column to be marked.
        if (fromComplete) ComboBox1->setEnabled(true);
        Edit2->setEnabled(true);
    }
    --m_current;
    updateNextButton();
}

void TForm2::Button4Click() { reject(); }

void TForm2::finish() {
    FileChoice choice;
    choice.title = "Сохранение параметров";
    choice.initialDir = m_installFolder.path(Subfolder::Atc);
    choice.filter = kAtcFilter;
    choice.defaultExt = "atc";
    choice.fileName = "Default";
    choice.overwritePrompt = true;
    const auto path = m_prompts.chooseSaveFile(choice);
    if (!path) {
        reject();
        return;
    }
    try {
        writeTemplateFile(*path,
                          templateToWrite(m_template, static_cast<std::size_t>(m_current - 1)));
    } catch (const Error&) {
        m_prompts.message("Невозможно создать файл!", "Сообщение");
        return;
    }
    accept();
}

// ---- Date, time and duration formats ------------------------------------------------------

void TForm2::showFormatControls(ItemKind kind) {
    m_formatKind = kind;
    ComboBox2->clear();
    for (const ReadyFormat& format : readyFormats(kind)) ComboBox2->addItem(fromUtf8(format.shown));
    ComboBox2->addItem(QString::fromUtf8(kCustomFormatEntry));
    ComboBox2->setCurrentIndex(-1);
    Label4->setText(fromUtf8(formatListCaption(kind)));
    Label4->show();
    ComboBox2->setEnabled(true);
    ComboBox2->show();

    Label5->setText(fromUtf8(fragmentCaption(kind)));
    ComboBox3->clear();
    for (const std::string& element : composerElements(kind)) ComboBox3->addItem(fromUtf8(element));
    ComboBox3->setCurrentIndex(-1);

    for (QWidget* w :
         std::initializer_list<QWidget*>{Edit3, ComboBox3, Button5, Button6, Label5, Label6})
        w->show();
    Edit3->clear();
    Edit3->setEnabled(false);
    ComboBox3->setEnabled(false);
    Button5->setEnabled(false);
}

void TForm2::ComboBox2Select(int index) {
    m_settled = false;
    Button5->setText(kNext);
    ComboBox3->setCurrentIndex(-1);
    Edit3->clear();
    Edit3->setEnabled(false);
    ComboBox3->setEnabled(false);
    Button5->setEnabled(false);
    Label7->hide();
    m_composer.restart();

    const int readyCount = static_cast<int>(readyFormats(m_formatKind).size());
    if (index >= 0 && index < readyCount) {
        m_settled = true;  // the string itself is set when the column is stored
    } else if (index == readyCount) {
        if (m_columnLength <= 0) {
            m_prompts.message("Выделите фрагмент лога", "Сообщение");
            ComboBox2->setCurrentIndex(-1);
        } else {
            const auto start = static_cast<std::size_t>(std::min(m_columnStart, sampleLength()));
            m_composer.start(m_formatKind, m_sample.substr(start, m_columnLength));
            Edit3->setText(sampleText(m_composer.fragment()));
            Edit3->setCursorPosition(0);
            Edit3->setEnabled(true);
            for (QWidget* w :
                 std::initializer_list<QWidget*>{Edit3, Label5, Label6, ComboBox3, Button5})
                w->show();
        }
    }
    updateNextButton();
}

void TForm2::Edit3MouseUp() {
    Button5->setEnabled(false);
    const int s = Edit3->hasSelectedText() ? Edit3->selectionStart() : Edit3->cursorPosition();
    if (m_composer.markTo(s)) {
        Edit3->setSelection(m_composer.pieceStart(), m_composer.pieceLength());
    } else {
        Edit3->deselect();
        Edit3->setCursorPosition(s);
    }
    ComboBox3->setEnabled(m_composer.pieceLength() > 0);
    if (!m_composer.pieceEndsFragment()) Button5->setText(kNext);
}

void TForm2::ComboBox3Select(int) {
    Button5->setEnabled(true);
    Button5->setText(m_composer.pieceEndsFragment() ? kDone : kNext);
}

void TForm2::Button5Click() {
    if (const auto format = m_composer.accept(ComboBox3->currentIndex())) {
        *m_template.formatOf(m_formatKind) = *format;
        Label7->setText(fromCp1251(m_composer.pattern()));
        Label7->show();
        m_settled = true;
        Edit3->setEnabled(false);
        ComboBox3->setEnabled(false);
        Button5->setEnabled(false);
    } else {
        // Waiting for the next piece; pressing again before one is marked adds nothing.
        Edit3->deselect();
        Edit3->setCursorPosition(m_composer.pieceStart());
    }
    ComboBox3->setCurrentIndex(-1);
    updateNextButton();
}

void TForm2::Button6Click() {
    Label7->clear();
    Label7->hide();
    Edit3->deselect();
    Edit3->setCursorPosition(0);
    Edit3->setEnabled(true);
    m_composer.restart();
    ComboBox3->setEnabled(false);
    Button5->setEnabled(false);
}

// ---- Parameters of a dialled-number column ------------------------------------------------

void TForm2::ComboBox4Select(int index) {
    Label11->clear();
    Label12->clear();
    Label15->clear();
    Edit7->clear();
    if (index < 0) return;
    ComboBox5->setEnabled(true);
    const auto kind = static_cast<ParamKind>(index);
    const ParamCaptions captions = paramCaptions(kind);
    Label11->setText(fromUtf8(captions.offset));
    Label15->setText(fromUtf8(captions.marker));
    Label12->setText(fromUtf8(captions.value));
    if (kind == ParamKind::Telephone) Edit7->setText(QString::fromUtf8(kDefaultDigitChars));
}

void TForm2::ComboBox5Select(int index) {
    if (index >= 0) Button7->setEnabled(true);
}

bool TForm2::Edit6KeyPress(QKeyEvent* key) { return digitKey(key) != KeyVerdict::Pass; }

bool TForm2::Edit7KeyPress(QKeyEvent* key) {
    if (ComboBox4->currentIndex() != static_cast<int>(ParamKind::Variable)) return false;
    return digitKey(key) != KeyVerdict::Pass;
}

void TForm2::Button7Click() {
    Numb_Param param;
    param.kind = ComboBox4->currentIndex();
    param.targetColumn = ComboBox5->currentIndex();
    param.offsetText = cp1251Text(Edit6);
    param.markerText = cp1251Text(Edit8);
    param.valueText = cp1251Text(Edit7);
    if (param.kind >= 0 && param.targetColumn >= 0 && paramComplete(param)) {
        {
            const QSignalBlocker blocker(ListBox1);
            ListBox1->addItem(fromUtf8(paramListEntry(param, EntryStyle::Added)));
            ListBox1->setCurrentRow(ListBox1->count() - 1);
        }
        Button8->setEnabled(true);
        m_template.numbParams.push_back(std::move(param));
    } else {
        m_prompts.message("Введите параметры!", "Сообщение");
    }
    clearParamInputs();
    Button7->setEnabled(false);
    m_settled = true;
    updateNextButton();
}

void TForm2::Button8Click() {
    const int row = ListBox1->currentRow();
    if (row < 0 || row >= static_cast<int>(m_template.numbParams.size())) return;
    m_template.numbParams.erase(m_template.numbParams.begin() + row);
    {
        const QSignalBlocker blocker(ListBox1);
        delete ListBox1->takeItem(row);
        ListBox1->setCurrentRow(ListBox1->count() - 1);
    }
    if (ListBox1->count() > 0) {
        showParam(ListBox1->count() - 1);
        Button8->setEnabled(true);
    } else {
        Button8->setEnabled(false);
        m_settled = false;
        clearParamInputs();
    }
    updateNextButton();
}

void TForm2::ListBox1Click() {
    const int row = ListBox1->currentRow();
    if (row < 0 || row >= static_cast<int>(m_template.numbParams.size())) return;
    showParam(row);
    Button8->setEnabled(true);
}

// Puts a stored parameter into the inputs; the captions stay those of the kind chosen last.
void TForm2::showParam(int row) {
    const Numb_Param& param = m_template.numbParams[static_cast<std::size_t>(row)];
    ComboBox4->setCurrentIndex(param.kind);
    ComboBox5->setCurrentIndex(param.targetColumn);
    Edit6->setText(fromCp1251(param.offsetText));
    Edit8->setText(fromCp1251(param.markerText));
    Edit7->setText(fromCp1251(param.valueText));
}

void TForm2::fillParamList() {
    const QSignalBlocker blocker(ListBox1);
    ListBox1->clear();
    for (const Numb_Param& param : m_template.numbParams)
        ListBox1->addItem(fromUtf8(paramListEntry(param, EntryStyle::Rebuilt)));
    Button8->setEnabled(false);
}

void TForm2::clearParamInputs() {
    ComboBox4->setCurrentIndex(-1);
    ComboBox5->setCurrentIndex(-1);
    Edit6->clear();
    Edit7->clear();
    Edit8->clear();
}

// ---- Shared helpers -------------------------------------------------------------------------

// Hides what belongs to the column's kind: the parameter group and the format area.
void TForm2::hideColumnDetails() {
    GroupBox1->hide();
    Button5->setText(kNext);
    ComboBox3->setCurrentIndex(-1);
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBox2, Label4, Edit3, ComboBox3, Button5,
                                                      Button6, Label5, Label6, Label7})
        w->hide();
}

void TForm2::showColumnSelection() {
    const int length = sampleLength();
    const int start = std::clamp(m_columnStart, 0, length);
    const int end = std::clamp(m_columnStart + m_columnLength, start, length);
    QTextCursor cursor(RichEdit1->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    RichEdit1->setTextCursor(cursor);
}

// "Далее..." goes on only from a marked column whose kind has what it needs; "Готово" is
// always available once the last column is stored.
void TForm2::updateNextButton() {
    Button2->setEnabled(isComplete() || (m_current > 0 && m_settled &&
                                         ComboBox1->currentIndex() >= 0 && columnMarked()));
}

// In edit mode the columns are the template's own and cannot be marked anew.
bool TForm2::columnMarked() const { return editMode() || m_columnLength > 0; }

bool TForm2::isComplete() const { return Button2->text() == kDone; }

int TForm2::sampleLength() const { return static_cast<int>(m_sample.size()); }

}  // namespace velmora
