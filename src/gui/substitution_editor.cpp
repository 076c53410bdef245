/*
 * Runs the key/value editor window: a two-column grid with add and delete buttons, plus OK and
 * Отмена. Each button, grid edit and row change, and the Insert and Ctrl+Delete keys, go through
 * forward. forward runs one call on the model and then mirror, which rewrites the grid, title and
 * delete button from the model's view. mirror closes the dialog once the model reports Saved or
 * Cancelled. Rows are one-based in the model and zero-based in the grid; texts are cp1251 in the
 * model and UTF-8 on screen.
 */
#include "gui/substitution_editor.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>
#include <utility>

#include "commands/command_runner.h"
#include "platform/codepage.h"

namespace velmora {
namespace {

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

// The grid's texts are cp1251 in the model, as the tables store them.
std::string toCp1251(const QString& text) { return utf8ToCp1251(text.toStdString()); }

// Cells are created on first use, and their text is set only when it differs, so a redraw touches
// only the cells that changed.
void showCell(QTableWidget* grid, int row, int column, const std::string& text) {
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        grid->setItem(row, column, new QTableWidgetItem(fromUtf8(text)));
    } else if (item->text() != fromUtf8(text)) {
        item->setText(fromUtf8(text));
    }
}

}  // namespace

TForm9::TForm9(SubstitutionEditorModel& model, EditorSaving saving, Prompts& prompts,
               QWidget* parent)
    : QDialog(parent), m_model(model), m_saving(std::move(saving)), m_prompts(prompts) {
    createControls();
    connectEvents();
    mirror();
}

TForm9::~TForm9() = default;

void TForm9::createControls() {
    setObjectName(QStringLiteral("TForm9"));
    setFixedSize(356, 459);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 356, 25);
    // autoDefault is off, so a focused button does not take over Enter; Button3 alone is made the
    // default, below.
    auto button = [](QWidget* parent, const char* name, const QString& text, int x, int y) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, y, 100, 23);
        b->setAutoDefault(false);
        return b;
    };
    Button1 = button(Panel1, "Button1", QStringLiteral("Добавить..."), 2, 1);
    Button2 = button(Panel1, "Button2", QStringLiteral("Удалить..."), 106, 1);

    ValueListEditor1 = new QTableWidget(this);
    ValueListEditor1->setObjectName(QStringLiteral("ValueListEditor1"));
    ValueListEditor1->setGeometry(0, 25, 356, 352);
    ValueListEditor1->setColumnCount(2);
    ValueListEditor1->verticalHeader()->hide();
    ValueListEditor1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ValueListEditor1->verticalHeader()->setDefaultSectionSize(18);
    ValueListEditor1->horizontalHeader()->setStretchLastSection(false);
    ValueListEditor1->horizontalHeader()->setSectionsClickable(false);
    ValueListEditor1->setColumnWidth(0, 176);
    ValueListEditor1->setColumnWidth(1, 174);
    ValueListEditor1->setSelectionMode(QAbstractItemView::SingleSelection);
    ValueListEditor1->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any key press starts editing a cell. Insert and Ctrl+Delete are caught first by the event
    // filter installed next.
    ValueListEditor1->setEditTriggers(QAbstractItemView::DoubleClicked |
                                      QAbstractItemView::EditKeyPressed |
                                      QAbstractItemView::AnyKeyPressed);
    ValueListEditor1->installEventFilter(this);

    Button3 = button(this, "Button3", QStringLiteral("ОК"), 72, 410);
    Button4 = button(this, "Button4", QStringLiteral("Отмена"), 184, 410);
    Button3->setDefault(true);
}

void TForm9::connectEvents() {
    connect(Button1, &QPushButton::clicked, this, [this] { forward([&] { m_model.add(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { forward([&] { m_model.remove(); }); });
    connect(Button3, &QPushButton::clicked, this,
            [this] { forward([&] { m_model.confirm(m_prompts, m_saving); }); });
    connect(Button4, &QPushButton::clicked, this, [this] { reject(); });
    // The grid's zero-based row becomes the model's one-based row, so grid row 0 is model row 1.
    // Row -1, meaning no current cell, is not passed on.
    connect(ValueListEditor1, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0) forward([&] { m_model.selectRow(row + 1); });
    });
    // A cell is taken when its editing ends; a key another row holds is refused then, and
    // the cell shows the model's key again.
    connect(ValueListEditor1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        const int row = item->row() + 1;
        // The cell's UTF-8 text is converted to cp1251 before it reaches the model.
        const std::string text = toCp1251(item->text());
        // Column 0 holds keys, and setKey takes prompts for its refusal message; any other column
        // holds values.
        if (item->column() == 0) {
            forward([&] { m_model.setKey(row, text, m_prompts); });
        } else {
            forward([&] { m_model.setValue(row, text); });
        }
    });
}

bool TForm9::eventFilter(QObject* watched, QEvent* event) {
    // The grid's own keys for rows: Insert adds one, Ctrl+Delete deletes the current one, as
    // the buttons do.
    if (watched == ValueListEditor1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Modifiers must match exactly, so Shift+Insert or Ctrl+Shift+Delete fall through to the
        // grid's own handling.
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            forward([&] { m_model.add(); });
            return true;
        }
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            forward([&] { m_model.remove(); });
            return true;
        }
    }
    // All other events, and events for other watched objects, keep QDialog's handling.
    return QDialog::eventFilter(watched, event);
}

// Cancelling goes through forward. The dialog closes from mirror only when the model then reports
// Cancelled, and nothing happens once the model has already left Open.
void TForm9::reject() {
    forward([&] { m_model.cancel(); });
}

void TForm9::forward(const std::function<void()>& event) {
    // Events are dropped while mirror runs, so mirror's own changes are not fed back. They are
    // also dropped once the model has left the Open state, so a closing window takes no more
    // input.
    if (m_mirroring || m_model.outcome() != EditorOutcome::Open) return;
    runCommand(m_prompts, event);
    mirror();
}

void TForm9::mirror() {
    // While this flag is set, forward ignores any event raised by the updates below.
    m_mirroring = true;
    const SubstitutionEditorView v = m_model.view();
    if (windowTitle() != fromUtf8(v.caption)) setWindowTitle(fromUtf8(v.caption));
    {
        // The blocker stops setRowCount, setItem and setCurrentCell from emitting itemChanged and
        // currentCellChanged into the handlers in connectEvents.
        const QSignalBlocker blocker(ValueListEditor1);
        ValueListEditor1->setHorizontalHeaderLabels({fromUtf8(v.keyTitle), fromUtf8(v.valueTitle)});
        const int rows = static_cast<int>(v.rows.size());
        // The row count is set only when it changed; shrinking drops the grid's trailing rows.
        if (ValueListEditor1->rowCount() != rows) ValueListEditor1->setRowCount(rows);
        for (int row = 0; row < rows; ++row) {
            showCell(ValueListEditor1, row, 0, v.rows[static_cast<std::size_t>(row)].key);
            showCell(ValueListEditor1, row, 1, v.rows[static_cast<std::size_t>(row)].value);
        }
        // The model's one-based selection becomes a grid row: selection 3 is grid row 2, and 0
        // gives -1. The current column is kept, or column 0 is used when there is none.
        const int current = v.selectedRow - 1;
        if (ValueListEditor1->currentRow() != current) {
            ValueListEditor1->setCurrentCell(current,
                                             std::max(0, ValueListEditor1->currentColumn()));
        }
    }
    Button2->setEnabled(v.deleteEnabled);
    m_mirroring = false;

    // done runs only after m_mirroring is cleared. Saved accepts the dialog, Cancelled rejects it,
    // and Open leaves it shown.
    if (v.outcome == EditorOutcome::Saved) done(QDialog::Accepted);
    if (v.outcome == EditorOutcome::Cancelled) done(QDialog::Rejected);
}

}  // namespace velmora
