// The main window's construction, its command states and the shell's own commands; the other
// menu handlers are in main_window_<subsystem>.cpp.
#include "gui/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "commands/command_runner.h"
#include "gui/call_grid_model.h"
#include "gui/filter_bar_panel.h"
#include "import/call_columns.h"

namespace velmora {
namespace {

// Converts by explicit length, so the view need not end in a null; every name, parent and caption
// of the menu table passes through here.
QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The column titles stay whole at the columns' fixed widths ("Внутренний номер" in 99 pixels):
// a narrow face, sized in pixels so that a larger font setting of the desktop does not push
// the titles past their columns.
QFont titleFont() {
    QFont font("Liberation Sans Narrow");
    font.setPixelSize(11);
    return font;
}

}  // namespace

// runStartup sees only the state, settings, formats and prompts; its outcome is kept for
// startupOutcome(), and the count label shows the callCountLabel it left in the state.
TForm1::TForm1(const SettingsStore& settings, const SystemFormats& formats, Prompts& prompts,
               Windows& windows, QWidget* parent)
    : QMainWindow(parent), m_prompts(prompts), m_windows(windows) {
    setObjectName("Form1");
    setWindowTitle(QStringLiteral("Анализатор лог-файлов  (c) Velmora"));
    setGeometry(59, 126, 929, 510);
    setFont(QFont("MS Sans Serif", 8));
    buildMenu();
    buildCentralArea();
    mirrorMenu();
    m_startupOutcome = runStartup(m_state, settings, formats, m_prompts);
    m_label2->setText(QString::fromStdString(m_state.callCountLabel));
}

TForm1::~TForm1() = default;

// Walks kMainMenu in order and finds each parent menu by object name, so an entry with a parent
// must come after that parent's Submenu entry in the table.
void TForm1::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");
    // "Создать..." is a radio item that nothing ever checks, so it shows no mark.
    auto* radioGroup = new QActionGroup(this);
    for (const MenuItem& item : kMainMenu) {
        const QString name = text(item.name);
        QMenu* parentMenu = item.parent.empty() ? nullptr : findChild<QMenu*>(text(item.parent));
        QAction* act = nullptr;
        switch (item.kind) {
            case MenuKind::Submenu: {
                QMenu* menu = parentMenu ? parentMenu->addMenu(text(item.caption))
                                         : bar->addMenu(text(item.caption));
                menu->setObjectName(name);
                act = menu->menuAction();
                break;
            }
            case MenuKind::Separator:
                act = parentMenu->addSeparator();
                break;
            default:
                act = parentMenu->addAction(text(item.caption));
                break;
        }
        // The action carries the item's name too (a submenu's QMenu and its menuAction share it),
        // and action() and mirrorMenu() find it by that name.
        act->setObjectName(name);
        act->setCheckable(item.kind == MenuKind::CheckCommand);
        act->setVisible(item.kind != MenuKind::HiddenCommand);
        if (item.kind == MenuKind::RadioCommand) radioGroup->addAction(act);
        // Each command runs its handler, N2 -> N2Click, from whichever file of the window
        // defines it; a command whose handler is not written yet does nothing.
        const QByteArray handler = name.toLatin1() + "Click";
        // indexOfSlot needs the normalized signature, hence the "()"; N7 gives "N7Click()", one of
        // the private slots. The slot is invoked by name each time the action triggers.
        if (metaObject()->indexOfSlot(handler + "()") >= 0) {
            connect(act, &QAction::triggered, this,
                    [this, handler] { QMetaObject::invokeMethod(this, handler.constData()); });
        }
    }
}

// Lays out, top to bottom, the scroll box (filter bar over grid) with the separate vertical scroll
// bar beside it, then the status panel. The grid's own scroll bars stay off: the scroll box
// scrolls sideways and buildGridScrollBar supplies the vertical bar.
void TForm1::buildCentralArea() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* gridRow = new QHBoxLayout;
    gridRow->setSpacing(0);
    m_scrollBox = new QScrollArea(central);
    m_scrollBox->setObjectName("ScrollBox1");
    m_scrollBox->setFrameShape(QFrame::NoFrame);
    m_scrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollBox->setWidgetResizable(true);
    auto* content = new QWidget(m_scrollBox);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);

    // Hidden until the menu model says the bar is shown; mirrorMenu sets its visibility from then
    // on.
    m_panel1 = new FilterBarPanel(content);
    m_panel1->hide();
    connect(m_panel1, &FilterBarPanel::picked, this, &TForm1::ComboBoxSelect);
    contentLayout->addWidget(m_panel1);

    m_grid = new QTableView(content);
    m_grid->setObjectName("DBGridEh1");
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The model reads the call table and bindings held in m_state, which lives as long as the
    // window.
    m_gridModel = new CallGridModel(m_state.callTable, m_state.bindings, m_grid);
    m_grid->setModel(m_gridModel);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(18);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The column widths are fixed for the old 8-point font: clip instead of eliding.
    m_grid->setTextElideMode(Qt::ElideNone);
    // A name with blanks in it (a substituted column) stays on its one line.
    m_grid->setWordWrap(false);
    m_grid->setStyleSheet("QTableView::item { padding: 0px 1px; }");
    QHeaderView* titles = m_grid->horizontalHeader();
    titles->setMinimumSectionSize(0);
    titles->setFont(titleFont());
    titles->setHighlightSections(false);
    // Two slots on one signal run in the order connected: the width is clamped first, then the
    // filter lists are placed from the widths.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this,
            &TForm1::keepColumnWidthsInLimits);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this,
            &TForm1::DBGridEh1ColWidthsChanged);
    // A change of the grid's sideways offset moves its columns, so the lists are placed again.
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &TForm1::DBGridEh1ColWidthsChanged);
    // m_columns keeps the layout as shown; showBindings compares against it to tell which columns
    // just came into view.
    m_columns = gridColumns(m_state.bindings);
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        m_grid->setColumnWidth(int(i), m_columns[i].width);
        m_grid->setColumnHidden(int(i), !m_columns[i].visible);
    }
    contentLayout->addWidget(m_grid);
    m_scrollBox->setWidget(content);
    // Places the filter lists once from the initial widths, before any resize signal has fired.
    DBGridEh1ColWidthsChanged();
    gridRow->addWidget(m_scrollBox, 1);
    gridRow->addWidget(buildGridScrollBar(central));
    layout->addLayout(gridRow, 1);
    // m_scrollRange still holds its initial 921 here; updateScrollRange replaces it later.
    applyScrollRange();

    auto* panel2 = new QFrame(central);
    panel2->setObjectName("Panel2");
    panel2->setFixedHeight(24);
    panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_progressBar = new QProgressBar(panel2);
    m_progressBar->setObjectName("ProgressBar1");
    m_progressBar->setGeometry(3, 4, 320, 17);
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_label2 = new QLabel(panel2);
    m_label2->setObjectName("Label2");
    m_label2->move(326, 5);
    m_label2->setFont(QFont("MS Sans Serif", 10));
    m_label2->setMinimumWidth(200);
    layout->addWidget(panel2);
    setCentralWidget(central);
}

// The new bar mirrors the grid's hidden vertical bar: range and steps are copied on each
// rangeChanged, and the two values are tied both ways, which settles because setValue emits
// valueChanged only on a change.
QWidget* TForm1::buildGridScrollBar(QWidget* parent) {
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gridScrollColumn = new QWidget(parent);
    auto* column = new QVBoxLayout(m_gridScrollColumn);
    column->setContentsMargins(0, 0, 0, 0);
    m_gridScrollBar = new QScrollBar(Qt::Vertical, m_gridScrollColumn);
    m_gridScrollBar->setObjectName("GridScrollBar");
    column->addWidget(m_gridScrollBar);
    // Stays hidden until a range with max above min arrives.
    m_gridScrollColumn->hide();

    QScrollBar* own = m_grid->verticalScrollBar();
    connect(own, &QScrollBar::rangeChanged, this, [this, own](int min, int max) {
        m_gridScrollBar->setSingleStep(own->singleStep());
        m_gridScrollBar->setPageStep(own->pageStep());
        m_gridScrollBar->setRange(min, max);
        // Shown only while there is something to scroll; applyScrollRange then takes its width out
        // of the scroll box's minimum width.
        m_gridScrollColumn->setVisible(max > min);
        applyScrollRange();
    });
    connect(own, &QScrollBar::valueChanged, m_gridScrollBar, &QScrollBar::setValue);
    connect(m_gridScrollBar, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
    // The bottom margin depends on the scroll box's sideways bar, so its showing or hiding
    // realigns this bar through eventFilter.
    m_scrollBox->horizontalScrollBar()->installEventFilter(this);
    return m_gridScrollColumn;
}

// Pads the bar's column so its track spans only the rows: top is the filter bar's height when
// shown plus the header's, bottom the sideways bar's height when visible; e.g. a 24-pixel bar and
// a 20-pixel header give a top margin of 44.
void TForm1::alignGridScrollBar() {
    const int top = (m_menu.filterBarShown() ? m_panel1->height() : 0) +
                    m_grid->horizontalHeader()->sizeHint().height();
    const QScrollBar* sideways = m_scrollBox->horizontalScrollBar();
    const int bottom = sideways->isVisible() ? sideways->height() : 0;
    m_gridScrollColumn->layout()->setContentsMargins(0, top, 0, bottom);
}

// Only Show and Hide of that one bar matter here; the event always goes on to the base class's
// filter.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scrollBox->horizontalScrollBar() &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        alignGridScrollBar();
    return QMainWindow::eventFilter(watched, event);
}

// Searches all descendants by object name and gives null when no action has that name.
QAction* TForm1::action(const char* name) const { return findChild<QAction*>(name); }

// Looks every kMainMenu entry up by name, so the table and buildMenu must agree. Checkable items
// take the model's tick, the others only their enabled state. The bar's visibility and lists
// follow, then the scroll bar's top margin, which depends on whether the bar shows.
void TForm1::mirrorMenu() {
    for (const MenuItem& item : kMainMenu) {
        QAction* act = findChild<QAction*>(text(item.name));
        act->setEnabled(m_menu.isEnabled(item.name));
        if (act->isCheckable()) act->setChecked(m_menu.isChecked(item.name));
    }
    m_panel1->setVisible(m_menu.filterBarShown());
    mirrorFilterBar();
    alignGridScrollBar();
}

void TForm1::mirrorFilterBar() { m_panel1->mirror(m_state.filterBar); }

// Each MainView state change goes the same way: the model changes first, then mirrorMenu redraws
// every item from it.
void TForm1::enterDatabaseOpenState() {
    m_menu.enterDatabaseOpen();
    mirrorMenu();
}

void TForm1::enterNoDatabaseState() {
    m_menu.enterNoDatabase();
    mirrorMenu();
}

void TForm1::setFilterBarShown(bool shown) {
    m_menu.setFilterBarShown(shown);
    mirrorMenu();
}

void TForm1::setBindingsState(bool anyBound) {
    m_menu.setBindingsState(anyBound);
    mirrorMenu();
}

// Recomputes the layout from the bindings and compares it with m_columns before replacing it. The
// grid model then reloads, and if a range was set before it is recomputed with the same database
// flag, since the visible widths changed.
void TForm1::showBindings() {
    const auto columns = gridColumns(m_state.bindings);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int column = static_cast<int>(i);
        m_grid->setColumnHidden(column, !columns[i].visible);
        // A substituted column coming into view takes its slot's width; a source column
        // coming back keeps the width it had.
        if (columns[i].visible && !m_columns[i].visible && !kCallColumns[i].substitutes.empty())
            m_grid->setColumnWidth(column, columns[i].width);
    }
    m_columns = columns;
    m_gridModel->reload();
    if (m_scrollRangeOpen) updateScrollRange(*m_scrollRangeOpen);
}

// The text is kept in the state as well as shown; e.g. 120 gives "120 Звонков".
void TForm1::setCallCount(long long count) {
    m_state.callCountLabel = std::to_string(count) + " Звонков";
    m_label2->setText(QString::fromStdString(m_state.callCountLabel));
}

// Sums the widths of all model columns and adds 44 with a database open, 28 otherwise; widths
// totalling 850 with a database open give 894. The flag is remembered so that showBindings can
// redo this.
void TForm1::updateScrollRange(bool databaseOpen) {
    m_scrollRangeOpen = databaseOpen;
    // Qt gives a hidden column the width 0, so a swapped pair counts once: the range covers
    // the columns as shown.
    int sum = 0;
    for (int i = 0; i < m_grid->model()->columnCount(); ++i) sum += m_grid->columnWidth(i);
    m_scrollRange = sum + (databaseOpen ? 44 : 28);
    applyScrollRange();
}

// The vertical bar sits beside the scroll box, not in it, so its width comes off while it is
// shown; with a 17-pixel bar a range of 894 sets a minimum width of 877.
void TForm1::applyScrollRange() {
    const int outside = m_gridScrollColumn->isHidden() ? 0 : m_gridScrollColumn->sizeHint().width();
    m_scrollBox->widget()->setMinimumWidth(m_scrollRange - outside);
}

// Runs on every header resize. Columns hidden in m_columns are left alone; any other width goes
// through limitedWidth and is written back only when it differs.
void TForm1::keepColumnWidthsInLimits(int column, int, int newWidth) {
    const GridColumnState& c = m_columns[static_cast<std::size_t>(column)];
    if (!c.visible) return;
    if (newWidth == 0) {
        // Hiding a column reports it 0 wide before it counts as hidden: widening it back
        // now would leave a hidden column taking its place. Checked once hiding is done.
        QTimer::singleShot(0, this, [this, column] {
            if (!m_grid->isColumnHidden(column) && m_grid->columnWidth(column) == 0)
                keepColumnWidthsInLimits(column, 0, 1);
        });
        return;
    }
    const int limited = limitedWidth(c, newWidth);
    if (limited != newWidth) m_grid->setColumnWidth(column, limited);
}

void TForm1::showCallTable() { m_gridModel->reload(); }

// close() then runs closeEvent, whose FormClose calls shutdown again and closes the call table.
void TForm1::N7Click() {
    shutdown(m_state);
    close();
}

// Wrapped in runCommand with the prompts, like every command of the window.
void TForm1::FormClose() {
    runCommand(m_prompts, [&] {
        shutdown(m_state);
        m_state.callTable.close();
    });
}

// The event is accepted whatever FormClose did, so the window always closes.
void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

}  // namespace velmora
