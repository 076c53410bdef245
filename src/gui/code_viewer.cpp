/*
 * Shows the phone code table in a read-only grid above an exit button. CodeViewerGrid adapts
 * CodeViewerModel to Qt: it keeps a snapshot of the model's view, the row count and columns, taken
 * at each reload, while cell texts are read from the model on every request. TForm12 owns the
 * model and sends "Выход", Escape and the close box through forward() to the model's exit().
 * mirror() reloads the grid only when rows or columns differ from the snapshot, hides the columns
 * not marked shown, and accepts the dialog once the model is Closed.
 */
#include "gui/code_viewer.h"

#include <QAbstractTableModel>
#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

// The grid's rows, read from the viewer's model as the grid asks for them.
class CodeViewerGrid : public QAbstractTableModel {
public:
    explicit CodeViewerGrid(const CodeViewerModel& model, QObject* parent)
        : QAbstractTableModel(parent), m_model(model) {}

    /// The model's rows or columns changed.
    void reload() {
        beginResetModel();
        // The snapshot is taken inside the reset, and rowCount, columnCount and headerData read
        // only it, so they reflect the model as of the last reload.
        m_view = m_model.view();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_view.rows);
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_view.columns.size());
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        // Cell texts come from the model itself, not from the snapshot.
        return QString::fromStdString(
            m_model.cell(static_cast<std::size_t>(index.row()), index.column()));
    }
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override {
        // The section is checked against the snapshot's column count before indexing its columns.
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
            section >= columnCount()) {
            return {};
        }
        return QString::fromStdString(m_view.columns[static_cast<std::size_t>(section)].title);
    }
    const CodeViewerView& view() const { return m_view; }

private:
    const CodeViewerModel& m_model;
    CodeViewerView m_view;
};

TForm12::TForm12(std::vector<TnCodes> codes, QWidget* parent)
    : QDialog(parent), m_model(std::move(codes)) {
    setObjectName(QStringLiteral("TForm12"));
    setWindowTitle(QString::fromUtf8(CodeViewerModel::kCaption));
    resize(759, 514);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Parented to DBGrid1, the grid model is deleted by Qt along with the view; m_grid only points
    // at it.
    m_grid = new CodeViewerGrid(m_model, DBGrid1);
    DBGrid1->setModel(m_grid);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows 18 pixels high, with a 12-pixel row header.
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    DBGrid1->verticalHeader()->setFixedWidth(12);
    layout->addWidget(DBGrid1);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Button1 = new QPushButton(QString::fromUtf8(CodeViewerModel::kExitCaption), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(8, 8, 75, 25);
    layout->addWidget(Panel1);

    connect(Button1, &QPushButton::clicked, this, [this] { forward([this] { m_model.exit(); }); });
    // Reloaded before widths are set: columnCount() reads the snapshot, which is empty until the
    // first reload, so the width loop would set nothing.
    m_grid->reload();
    // Pixel widths of the columns in display order: 120, 300, 100 and 80.
    const int widths[] = {120, 300, 100, 80};
    for (int c = 0; c < m_grid->columnCount(); ++c) DBGrid1->setColumnWidth(c, widths[c]);
    mirror();
}

TForm12::~TForm12() = default;

void TForm12::reject() {
    // While the model is open, Escape and the close box run exit() as "Выход" does, and mirror()
    // then accepts, so the dialog ends accepted; QDialog::reject runs only once the model is no
    // longer open.
    if (m_model.outcome() == CodeViewerOutcome::Open) {
        forward([this] { m_model.exit(); });
        return;
    }
    QDialog::reject();
}

void TForm12::forward(const std::function<void()>& event) {
    // Events after the model has closed are dropped; unlike the filter dialogs, the event runs
    // directly, not through runCommand.
    if (m_model.outcome() != CodeViewerOutcome::Open) return;
    event();
    mirror();
}

void TForm12::mirror() {
    const CodeViewerView view = m_model.view();
    // Resetting only when rows or columns changed spares the grid's selection and scroll position
    // after events that change neither.
    if (view.rows != m_grid->view().rows || view.columns != m_grid->view().columns) {
        m_grid->reload();
    }
    for (std::size_t c = 0; c < view.columns.size(); ++c) {
        DBGrid1->setColumnHidden(static_cast<int>(c), !view.columns[c].shown);
    }
    if (view.outcome == CodeViewerOutcome::Closed) QDialog::accept();
}

}  // namespace velmora
