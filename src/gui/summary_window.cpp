#include "gui/summary_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "commands/command_runner.h"
#include "gui/summary_chart.h"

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

void showItems(QComboBox* box, const std::vector<std::string>& items, int index) {
    QStringList texts;
    for (const std::string& item : items) texts << QString::fromStdString(item);
    QStringList shown;
    for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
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
    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setColumnCount(static_cast<int>(kSummaryTableColumns));
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setSectionsClickable(true);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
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
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { forward([&] { m_model.drillDown(row); }); });
    connect(Button1, &QPushButton::clicked, this,
            [this] { forward([&] { m_model.exportCsv(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] {
        forward([&] {
            if (m_preview) m_preview(m_model.view());
        });
    });
    connect(Button3, &QPushButton::clicked, this, &QDialog::accept);
    mirror();
}

void SummaryWindow::forward(const std::function<void()>& event) {
    if (m_mirroring) return;
    runCommand(m_prompts, event);
    mirror();
}

void SummaryWindow::mirror() {
    m_mirroring = true;
    const SummaryView& view = m_model.view();
    setWindowTitle(QString::fromStdString(view.caption));
    showItems(ComboBox1, view.columnItems, view.columnIndex);
    showItems(ComboBox2, view.spanItems, view.spanIndex);
    QStringList headers;
    for (const std::string& h : view.headers) headers << QString::fromStdString(h);
    StringGrid1->setHorizontalHeaderLabels(headers);
    StringGrid1->setRowCount(static_cast<int>(view.rows.size()));
    for (int r = 0; r < StringGrid1->rowCount(); ++r) {
        const SummaryRow& row = view.rows[static_cast<std::size_t>(r)];
        const bool totals = r + 1 == StringGrid1->rowCount();
        for (int c = 0; c < static_cast<int>(kSummaryTableColumns); ++c) {
            QTableWidgetItem* item = StringGrid1->item(r, c);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                StringGrid1->setItem(r, c, item);
            }
            item->setText(QString::fromStdString(row[static_cast<std::size_t>(c)]));
            item->setTextAlignment((c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            QFont font = item->font();
            font.setBold(totals);
            item->setFont(font);
        }
    }
    SummaryChart1->setCharts(view.timeChart, view.groupChart);
    Label1->setText(QString::fromStdString(view.status));
    m_mirroring = false;
}

}  // namespace velmora
