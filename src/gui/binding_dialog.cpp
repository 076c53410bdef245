/*
 * Builds the binding dialog's controls at fixed positions and connects each control's event to one
 * BindingDialogModel call. Every event goes through forward(), which runs it as a command so an
 * error is reported through the prompts, and then mirror() copies the model's view back into the
 * controls. While mirror() changes controls, m_mirroring keeps those changes from re-entering the
 * model. The dialog closes only from mirror(), once the model's outcome is Confirmed or Cancelled.
 */
#include "gui/binding_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <utility>

#include "commands/command_runner.h"

namespace velmora {
namespace {

// QString::fromStdString reads the bytes as UTF-8, so the model's view texts are taken as UTF-8.
QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TForm10::TForm10(BindingDialogModel& model, BindingSlots& bindings, SystemFormats formats,
                 Prompts& prompts, QWidget* parent)
    : QDialog(parent),
      m_model(model),
      m_bindings(bindings),
      m_formats(std::move(formats)),
      m_prompts(prompts) {
    // Controls are created before connectEvents() and mirror(), since both dereference the control
    // pointers, which stay null until then.
    createControls();
    connectEvents();
    mirror();
}

TForm10::~TForm10() = default;

void TForm10::createControls() {
    setObjectName(QStringLiteral("TForm10"));
    // A fixed client size; every control below is placed by absolute geometry, with no layout.
    setFixedSize(353, 157);

    Label1 = new QLabel(QStringLiteral("Выбирите поле для привязки"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 6, 337, 18);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(8, 26, 337, 24);
    Label2 = new QLabel(QStringLiteral("Выбирите название таблицы для привязки"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(8, 58, 337, 18);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(8, 78, 252, 24);
    auto button = [this](const char* name, const QString& text, int x, int y, int w) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, y, w, 26);
        // Not auto-default, so a button that has focus does not become the dialog's default button
        // for Enter.
        b->setAutoDefault(false);
        return b;
    };
    Button1 = button("Button1", QStringLiteral("Обзор..."), 266, 77, 79);
    // Created without a caption; mirror() sets it from the model's confirmCaption.
    Button2 = button("Button2", QString(), 112, 122, 113);
    Button3 = button("Button3", QStringLiteral("Отмена"), 232, 122, 113);
}

void TForm10::connectEvents() {
    // activated and textEdited fire only for the person's own actions, not for setCurrentIndex or
    // setText in mirror().
    connect(ComboBox1, &QComboBox::activated, this,
            [this](int item) { forward([&] { m_model.chooseItem(item); }); });
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        forward([&] { m_model.setTablePath(text.toStdString()); });
    });
    connect(Button1, &QPushButton::clicked, this,
            [this] { forward([&] { m_model.browse(m_prompts); }); });
    connect(Button2, &QPushButton::clicked, this,
            [this] { forward([&] { m_model.confirm(m_prompts, m_bindings, m_formats); }); });
    // "Отмена" goes through reject(), so it, Esc and the close box share one path to the model's
    // cancel().
    connect(Button3, &QPushButton::clicked, this, [this] { reject(); });
}

void TForm10::reject() {
    // QDialog::reject is not called here; the window closes only when mirror() sees the Cancelled
    // outcome and calls done(QDialog::Rejected).
    forward([&] { m_model.cancel(); });
}

void TForm10::forward(const std::function<void()>& event) {
    // Dropped while mirror() is changing the controls, and once the model has left Open, so a
    // click that arrives after confirmation or cancelling never reaches the model.
    if (m_mirroring || m_model.outcome() != BindingOutcome::Open) return;
    runCommand(m_prompts, event);
    // Runs even when the command failed, so the controls show the model's state after the error.
    mirror();
}

void TForm10::mirror() {
    m_mirroring = true;
    const BindingDialogView v = m_model.view();
    if (windowTitle() != fromUtf8(v.caption)) setWindowTitle(fromUtf8(v.caption));
    {
        const QSignalBlocker blocker(ComboBox1);
        // The list is rebuilt only when the count or some item text differs; with three identical
        // items it is left as it is, keeping the current index untouched.
        bool same = ComboBox1->count() == static_cast<int>(v.items.size());
        for (int i = 0; same && i < ComboBox1->count(); ++i)
            same = ComboBox1->itemText(i) == fromUtf8(v.items[static_cast<std::size_t>(i)]);
        if (!same) {
            ComboBox1->clear();
            for (const std::string& item : v.items) ComboBox1->addItem(fromUtf8(item));
        }
        if (ComboBox1->currentIndex() != v.chosenItem) ComboBox1->setCurrentIndex(v.chosenItem);
    }
    // Comparing first keeps the caret where it is while the person types, since setText would move
    // it.
    if (Edit1->text() != fromUtf8(v.tablePath)) Edit1->setText(fromUtf8(v.tablePath));
    // The path field and "Обзор..." are enabled and disabled together.
    Edit1->setEnabled(v.pathEnabled);
    Button1->setEnabled(v.pathEnabled);
    if (Button2->text() != fromUtf8(v.confirmCaption)) Button2->setText(fromUtf8(v.confirmCaption));
    m_mirroring = false;

    // Closing comes after every control is updated and m_mirroring is cleared: Confirmed ends the
    // dialog as accepted, Cancelled as rejected, and Open leaves it showing.
    if (v.outcome == BindingOutcome::Confirmed) done(QDialog::Accepted);
    if (v.outcome == BindingOutcome::Cancelled) done(QDialog::Rejected);
}

}  // namespace velmora
