#include "gui/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "commands/call_database.h"
#include "commands/command_runner.h"
#include "dbase/table.h"
#include "gui/call_grid_model.h"
#include "gui/qt_prompts.h"
#include "gui/template_wizard.h"
#include "import/call_columns.h"

namespace velmora {
namespace {

// The menu tree in display order. A row with a null caption is a separator.
struct MenuItem {
    const char* name;
    const char* caption;
    const char* parent;  ///< null: a top-level menu
    bool submenu;
    bool enabled;
};

constexpr MenuItem kMenu[] = {
    {"N1", "База телефонных звонков", nullptr, true, true},
    {"N2", "Создать...", "N1", false, true},
    {"N3", "Открыть...", "N1", false, true},
    {"N16", "Обновить...", "N1", false, false},
    {"N17", "Обновить из...", "N1", false, false},
    {"N4", "Закрыть...", "N1", false, false},
    {"N7", "Выход", "N1", false, true},
    {"N8", "Шаблоны баз данных", nullptr, true, true},
    {"N9", "Создать новый шаблон...", "N8", false, true},
    {"N13", "Редактировать шаблон...", "N8", false, true},
    {"N5", "Вспомогательные таблицы", nullptr, true, true},
    {"N6", "Создать...", "N5", false, true},
    {"N10", "Редактировать...", "N5", false, true},
    {"N12", "Привязать...", "N5", false, false},
    {"N11", "Отменить привязку...", "N5", false, false},
    {"N14", "Дополнительные средства", nullptr, true, true},
    {"N15", "Фильтрация...", "N14", false, false},
    {"N18", "Сохранить параметры фильтрации...", "N14", false, false},
    {"N19", "Загрузить параметры фильтрации...", "N14", false, false},
    {"N23", nullptr, "N14", false, true},
    {"N24", "Тарификация...", "N14", true, true},
    {"N26", "Импорт таблицы телефонных кодов...", "N24", false, true},
    {"N29", "Таблица зон и тел. кодов...", "N24", false, true},
    {"N27", "Таблица зон и коофициентов...", "N24", false, true},
    {"N28", "Междугородние и международные префиксы...", "N24", false, true},
    {"N25", "Стоимость местного звонка...", "N24", false, true},
    {"N30", "Провести тарификацию...", "N24", false, false},
    {"N20", "Отчет", nullptr, true, false},
    {"N21", "Сгенерировать отчет...", "N20", false, true},
    {"N22", "Печать...", "N20", false, false},
    {"CSV1", "Импорт в CSV...", "N20", false, true},
};

}  // namespace

TForm1::TForm1(const SettingsStore& settings, const SystemFormats& formats, Prompts* prompts,
               QWidget* parent)
    : QMainWindow(parent) {
    setObjectName("Form1");
    setWindowTitle(QStringLiteral("Анализатор лог-файлов  (c) Velmora"));
    setGeometry(59, 126, 929, 510);
    setFont(QFont("MS Sans Serif", 8));
    buildMenu();
    buildCentralArea();
    if (prompts) {
        m_prompts = prompts;
    } else {
        m_ownPrompts = std::make_unique<QtPrompts>(this, m_progressBar);
        m_prompts = m_ownPrompts.get();
    }
    m_startupOutcome = runStartup(m_state, settings, formats, *m_prompts);
    m_label2->setText(QString::fromStdString(m_state.callCountLabel));
}

TForm1::~TForm1() = default;

void TForm1::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");
    for (const MenuItem& item : kMenu) {
        QMenu* parentMenu = item.parent ? findChild<QMenu*>(item.parent) : nullptr;
        QAction* act = nullptr;
        if (item.submenu) {
            QMenu* menu = parentMenu ? parentMenu->addMenu(QString::fromUtf8(item.caption))
                                     : bar->addMenu(QString::fromUtf8(item.caption));
            menu->setObjectName(item.name);
            act = menu->menuAction();
        } else if (!item.caption) {
            act = parentMenu->addSeparator();
        } else {
            act = parentMenu->addAction(QString::fromUtf8(item.caption));
        }
        act->setObjectName(item.name);
        act->setEnabled(item.enabled);
    }
    action("N15")->setCheckable(true);
    // "Создать..." is a radio item that nothing ever checks, so it shows no mark.
    (new QActionGroup(this))->addAction(action("N2"));
    action("N22")->setVisible(false);
    connect(action("N2"), &QAction::triggered, this, &TForm1::N2Click);
    connect(action("N3"), &QAction::triggered, this, &TForm1::N3Click);
    connect(action("N4"), &QAction::triggered, this, &TForm1::N4Click);
    connect(action("N7"), &QAction::triggered, this, &TForm1::N7Click);
    connect(action("N9"), &QAction::triggered, this, &TForm1::N9Click);
    connect(action("N13"), &QAction::triggered, this, &TForm1::N13Click);
    connect(action("N15"), &QAction::triggered, this, &TForm1::N15Click);
}

void TForm1::buildCentralArea() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_scrollBox = new QScrollArea(central);
    m_scrollBox->setObjectName("ScrollBox1");
    m_scrollBox->setFrameShape(QFrame::NoFrame);
    m_scrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollBox->setWidgetResizable(true);
    auto* content = new QWidget(m_scrollBox);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);

    m_panel1 = new QWidget(content);
    m_panel1->setObjectName("Panel1");
    m_panel1->setFixedHeight(20);
    m_panel1->hide();
    contentLayout->addWidget(m_panel1);

    m_grid = new QTableView(content);
    m_grid->setObjectName("DBGridEh1");
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gridModel = new CallGridModel(m_state.callTable, m_grid);
    m_grid->setModel(m_gridModel);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(18);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The column widths are fixed for the old 8-point font: clip instead of eliding.
    m_grid->setTextElideMode(Qt::ElideNone);
    m_grid->setStyleSheet("QTableView::item { padding: 0px 1px; }");
    m_grid->horizontalHeader()->setMinimumSectionSize(0);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this,
            &TForm1::keepColumnWidthsInLimits);
    for (std::size_t i = 0; i < kCallColumns.size(); ++i) {
        m_grid->setColumnWidth(int(i), kCallColumns[i].grid.width);
        m_grid->setColumnHidden(int(i), !kCallColumns[i].grid.shown);
    }
    contentLayout->addWidget(m_grid);
    m_scrollBox->setWidget(content);
    content->setMinimumWidth(921);
    layout->addWidget(m_scrollBox);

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

QAction* TForm1::action(const char* name) const { return findChild<QAction*>(name); }

void TForm1::enable(std::initializer_list<const char*> names, bool on) {
    for (const char* name : names) action(name)->setEnabled(on);
}

void TForm1::enterDatabaseOpenState() {
    enable({"N16", "N17", "N4", "N12", "N15", "N20", "N30"}, true);
    enable({"N2", "N3"}, false);
}

void TForm1::enterNoDatabaseState() {
    enable({"N2", "N3"}, true);
    enable({"N16", "N17", "N4", "N12", "N30", "N15", "N18", "N19", "N20"}, false);
    if (action("N15")->isChecked()) {
        m_panel1->hide();
        action("N15")->setChecked(false);
    }
}

void TForm1::setFilterBarShown(bool shown) {
    if (shown) {
        enable({"N18", "N19"}, true);
        enable({"N16", "N17"}, false);
    } else {
        enable({"N16", "N17", "N12"}, true);
        enable({"N18", "N19"}, false);
        m_state.callTable.table().setFiltered(false);
        showCallTable();
    }
    m_panel1->setVisible(shown);
    action("N15")->setChecked(shown);
}

void TForm1::setBindingsState(bool anyBound) { action("N11")->setEnabled(anyBound); }

void TForm1::setCallCount(long long count) {
    m_state.callCountLabel = std::to_string(count) + " Звонков";
    m_label2->setText(QString::fromStdString(m_state.callCountLabel));
}

void TForm1::updateScrollRange(bool databaseOpen) {
    int sum = 0;
    for (int i = 0; i < m_grid->model()->columnCount(); ++i) sum += m_grid->columnWidth(i);
    m_scrollBox->widget()->setMinimumWidth(sum + (databaseOpen ? 44 : 28));
}

void TForm1::keepColumnWidthsInLimits(int column, int, int newWidth) {
    const GridLayout& c = kCallColumns[static_cast<std::size_t>(column)].grid;
    if (!c.shown || c.maxWidth == 0) return;
    const int limited = std::clamp(newWidth, c.minWidth, c.maxWidth);
    if (limited != newWidth) m_grid->setColumnWidth(column, limited);
}

void TForm1::showCallTable() { m_gridModel->reload(); }

void TForm1::N2Click() {
    runCommand(*m_prompts, [&] { createDatabase(m_state, *m_prompts, *this); });
}

void TForm1::N3Click() {
    runCommand(*m_prompts, [&] { openDatabase(m_state, *m_prompts, *this); });
}

void TForm1::N4Click() {
    runCommand(*m_prompts, [&] { closeDatabase(m_state, *this); });
}

void TForm1::N7Click() {
    shutdown(m_state);
    close();
}

void TForm1::N9Click() {
    TForm2 wizard(TForm2::Mode::NewTemplate, *m_prompts, m_state.installFolder, this);
    wizard.exec();
}

void TForm1::N13Click() {
    TForm2 wizard(TForm2::Mode::EditTemplate, *m_prompts, m_state.installFolder, this);
    wizard.exec();
}

void TForm1::N15Click() {
    // The tick tells the state: without it the bar is shown, with it the bar is hidden.
    setFilterBarShown(m_panel1->isHidden());
}

void TForm1::FormClose() {
    runCommand(*m_prompts, [&] { m_state.callTable.close(); });
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

}  // namespace velmora
