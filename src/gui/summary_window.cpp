/*
 * Builds the summary dialog and keeps it in step with its SummaryModel. Each user action goes
 * through forward, which runs the model call under runCommand with the window's prompts and then
 * calls mirror. mirror copies the model's current view back into every control. While mirror
 * refills the combo boxes, m_mirroring is set, so the index-changed signals those updates raise
 * are dropped by forward instead of going back into the model. The table reads its rows through
 * SummaryTableModel, and the figure columns are resized after every mirror.
 */
#include "gui/summary_window.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "commands/command_runner.h"
#include "gui/summary_chart.h"
#include "gui/summary_table_model.h"

namespace velmora {
namespace {

QComboBox* comboBox(const char* name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    return box;
}

QPushButton* button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// Repopulates only when the texts differ, since clearing and refilling resets the current index
// and raises more change signals. The index is then set only if it differs.
void showItems(QComboBox* box, const std::vector<std::string>& items, int index) {
    QStringList texts;
    for (const std::string& item : items) texts << QString::fromStdString(item);
    QStringList shown;
    for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
    // QStringList equality compares item by item and in order, so a reordered list counts as
    // different.
    if (shown != texts) {
        box->clear();
        box->addItems(texts);
    }
    if (box->currentIndex() != index) box->setCurrentIndex(index);
}

}  // namespace

SummaryWindow::SummaryWindow(SummaryModel& model, Prompts& prompts, SummaryPreviewFn preview,
                             QWidget* parent)
    : QDialog(parent), m_model(model), m_prompts(prompts), m_preview(std::move(preview)) {
    setObjectName("SummaryWindow");
    resize(900, 640);

    ComboBox1 = comboBox("ComboBox1", this);
    ComboBox2 = comboBox("ComboBox2", this);
    // The table model is a child of the window, so it is deleted with it. It must exist before
    // mirror calls reload on it.
    m_table = new SummaryTableModel(m_model, this);
    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setModel(m_table);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->verticalHeader()->hide();
    // Rows of one height, so that a million of them need no measuring.
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setMinimumSectionSize(0);
    // Each row is the font's line height plus 6 pixels.
    StringGrid1->verticalHeader()->setDefaultSectionSize(StringGrid1->fontMetrics().height() + 6);
    StringGrid1->horizontalHeader()->setSectionsClickable(true);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Column 0 takes the width left over. Columns 1 and up are sized by fitFigureColumns.
    StringGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    SummaryChart1 = new SummaryCharts(this);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Button1 = button("Button1", "Экспорт в CSV...", this);
    Button2 = button("Button2", "Печать...", this);
    Button3 = button("Button3", "Закрыть", this);

    auto* choices = new QHBoxLayout;
    choices->addWidget(new QLabel(QStringLiteral("Группировать по:"), this));
    choices->addWidget(ComboBox1);
    choices->addSpacing(16);
    choices->addWidget(new QLabel(QStringLiteral("График:"), this));
    choices->addWidget(ComboBox2);
    choices->addStretch();
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(StringGrid1);
    splitter->addWidget(SummaryChart1);
    // The table gets three shares of the spare height and the charts two.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label1);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            [this](int index) { forward([&] { m_model.chooseColumn(index); }); });
    connect(ComboBox2, &QComboBox::currentIndexChanged, this,
            [this](int index) { forward([&] { m_model.chooseSpan(index); }); });
    connect(StringGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { forward([&] { m_model.sortBy(column); }); });
    connect(StringGrid1, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { forward([&] { m_model.drillDown(index.row()); }); });
    connect(Button1, &QPushButton::clicked, this,
            [this] { forward([&] { m_model.exportCsv(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] {
        forward([&] {
            // Without a preview function the button only leads to the usual mirror.
            if (m_preview) m_preview(m_model);
        });
    });
    // Close accepts the dialog directly without asking the model.
    connect(Button3, &QPushButton::clicked, this, &QDialog::accept);
    // The first mirror fills every control from the model's starting view. The connections above
    // already exist, which is why the guard in forward matters here.
    mirror();
}

void SummaryWindow::forward(const std::function<void()>& event) {
    // Signals raised while mirror updates the controls come from the window itself, not the user,
    // and are ignored.
    if (m_mirroring) return;
    runCommand(m_prompts, event);
    // mirror runs once runCommand returns, so the window shows whatever state the model was left
    // in.
    mirror();
}

void SummaryWindow::mirror() {
    m_mirroring = true;
    const SummaryView& view = m_model.view();
    setWindowTitle(QString::fromStdString(view.caption));
    showItems(ComboBox1, view.columnItems, view.columnIndex);
    showItems(ComboBox2, view.spanItems, view.spanIndex);
    // The table is reloaded before the columns are fitted, so sizeHintForColumn measures the new
    // rows.
    m_table->reload();
    fitFigureColumns();
    SummaryChart1->setCharts(view.timeChart, view.groupChart);
    Label1->setText(QString::fromStdString(view.status));
    m_mirroring = false;
}

void SummaryWindow::fitFigureColumns() {
    // Each figure column is as wide as its title (bold, as some styles paint titles) or its
    // widest figure among the rows the view measures, whichever is wider.
    QHeaderView* header = StringGrid1->horizontalHeader();
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The header margin is counted on both sides of the title.
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QAbstractItemView* grid = StringGrid1;
    // Starts at 1 because column 0 stretches.
    for (int c = 1; c < static_cast<int>(kSummaryTableColumns); ++c) {
        const QString title = m_table->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // For example, a title 60 px wide with a total margin of 8 needs 60 + 8 + 8 = 76. If the
        // measured rows hint 90, the column becomes 90.
        const int width = std::max({metrics.horizontalAdvance(title) + margin + 8,
                                    header->sectionSizeHint(c), grid->sizeHintForColumn(c)});
        header->resizeSection(c, width);
    }
}

}  // namespace velmora
