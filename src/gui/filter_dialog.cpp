/*
 * Provides what the filter dialogs share: text conversion between the controls' UTF-8 and the
 * models' cp1251, a fixed dialog frame, and two paths into the model. input() hands typed or
 * ticked values over; forward() runs an event that yields a DialogOutcome, lets the settle
 * callback decide whether the dialog closes, mirrors the model and accepts. Enter and Escape in
 * controls given handleKeys reach the subclass's keyDown through eventFilter. Once closing starts,
 * m_closing makes both paths ignore further events.
 */
#include "gui/filter_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "commands/command_runner.h"
#include "filter/dialog_captions.h"
#include "platform/codepage.h"

namespace velmora {

std::string modelText(const QString& text) { return utf8ToCp1251(text.toStdString()); }

QString shownText(const std::string& cp1251) {
    return QString::fromStdString(cp1251ToUtf8(cp1251));
}

void showText(QLineEdit* edit, const std::string& cp1251) {
    const QString shown = shownText(cp1251);
    // Comparing first keeps the caret in place while the person types, since setText would move it
    // to the end.
    if (edit->text() != shown) edit->setText(shown);
}

FilterDialog::FilterDialog(const char* name, const char* caption, QSize size, Prompts& prompts,
                           SettleFilterDialog settle, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_settle(std::move(settle)) {
    setObjectName(QLatin1String(name));
    setWindowTitle(QString::fromUtf8(caption));
    setFixedSize(size);
    // A dialog frame: a caption and a close box, nothing to minimise, maximise or resize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
}

DialogOutcome FilterDialog::forward(const std::function<DialogOutcome()>& event) {
    // After closing has begun, every event is ignored and gives an empty outcome.
    if (m_closing) return {};
    DialogOutcome outcome;
    bool closes = false;
    // The event and the settling run as one command, so an error in either skips the rest: the
    // outcome stays empty and closes stays false.
    runCommand(m_prompts, [&] {
        outcome = event();
        closes = m_settle(outcome);
    });
    // Runs even after a failure, so the controls show what the model holds after the error.
    mirror();
    if (closes) {
        // Set before accept(), so no event that arrives while the dialog is closing reaches the
        // model.
        m_closing = true;
        accept();
    }
    return outcome;
}

void FilterDialog::input(const std::function<void()>& change) {
    if (m_closing) return;
    runCommand(m_prompts, change);
    mirror();
}

void FilterDialog::forwardEdits(QLineEdit* edit, std::function<void(std::string)> set) {
    // textEdited fires only for the person's typing, not for showText's setText, so mirroring
    // never feeds back into the model.
    connect(edit, &QLineEdit::textEdited, this, [this, set = std::move(set)](const QString& text) {
        input([&] { set(modelText(text)); });
    });
}

void FilterDialog::onClick(QPushButton* button, std::function<DialogOutcome()> event) {
    // The event is moved into the connection and kept there for as long as the connection lives.
    connect(button, &QPushButton::clicked, this,
            [this, event = std::move(event)] { forward(event); });
}

void FilterDialog::handleKeys(QWidget* control) { control->installEventFilter(this); }

bool FilterDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    int code = 0;
    // The main Return key and the keypad's Enter both count as kKeyEnter.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) code = kKeyEnter;
    if (key == Qt::Key_Escape) code = kKeyEscape;
    if (code == 0) return QDialog::eventFilter(watched, event);
    const DialogOutcome outcome = forward([this, code] { return keyDown(code); });
    // A key the handler does nothing with goes on to the control; Enter and Escape never
    // reach the dialog's own default button or its rejection.
    const bool handled = outcome.close || outcome.message.has_value();
    // Enter in an edit field that the handler ignores returns false and reaches the field; Enter
    // on a button always returns true, so the button is not clicked by it; Escape is always
    // swallowed.
    return handled || qobject_cast<QPushButton*>(watched) != nullptr || code == kKeyEscape;
}

QLabel* FilterDialog::addLabel(QWidget* parent, const char* name, const QString& text,
                               QRect geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

QLineEdit* FilterDialog::addEdit(const char* name, QRect geometry, int maxLength) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(geometry);
    // A maximum length of 0 or less leaves Qt's default limit in place.
    if (maxLength > 0) edit->setMaxLength(maxLength);
    handleKeys(edit);
    return edit;
}

QPushButton* FilterDialog::addButton(const char* name, const QString& text, QRect geometry) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    // Not auto-default, so a button with focus does not become the default for Enter; handleKeys
    // routes Enter to the model instead.
    button->setAutoDefault(false);
    handleKeys(button);
    return button;
}

std::array<QLineEdit*, 6> FilterDialog::addBoundFields(
    const std::array<const char*, 6>& headingNames, const std::array<QString, 3>& headings,
    const std::array<int, 6>& maxLengths) {
    static constexpr std::array<const char*, 6> kEdits = {"Edit1", "Edit2", "Edit3",
                                                          "Edit4", "Edit5", "Edit6"};
    // Offsets of the day, month and year fields within one bound.
    static constexpr std::array<int, 3> kFieldLeft = {0, 48, 96};
    addLabel(this, "Label1", QString::fromUtf8(kFromLabel), QRect(12, 36, 20, 20));
    addLabel(this, "Label2", QString::fromUtf8(kToLabel), QRect(196, 36, 24, 20));
    std::array<QLineEdit*, 6> edits{};
    for (std::size_t f = 0; f < edits.size(); ++f) {
        // The "ПО" month field (f 4) starts at 222 + 48 = 270, 56 pixels wide when its maximum
        // length exceeds 2, else 40; its heading is 4 pixels wider.
        const int left = (f < 3 ? 32 : 222) + kFieldLeft[f % 3];
        const int width = maxLengths[f] > 2 ? 56 : 40;
        addLabel(this, headingNames[f], headings[f % 3], QRect(left, 10, width + 4, 18));
        edits[f] = addEdit(kEdits[f], QRect(left, 32, width, 26), maxLengths[f]);
    }
    return edits;
}

}  // namespace velmora
