/*
 * Presents a SummaryModel as a read-only Qt table. The row count comes from the model's view, and
 * a row's text is fetched only when a cell asks for it. Only the most recently fetched row is
 * kept, in a one-entry cache. reload wraps a model reset around clearing that cache, so attached
 * views query everything again after the summary changes.
 */
#include "gui/summary_table_model.h"

#include <QFont>

namespace velmora {

SummaryTableModel::SummaryTableModel(const SummaryModel& summary, QObject* parent)
    : QAbstractTableModel(parent), m_summary(summary) {}

void SummaryTableModel::reload() {
    beginResetModel();
    // The cache is cleared inside the reset brackets. Otherwise, after regrouping, a row with the
    // same index would still show the old grouping's text.
    m_cached.reset();
    endResetModel();
}

int SummaryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_summary.view().rowCount);
}

int SummaryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kSummaryTableColumns);
}

const SummaryRow& SummaryTableModel::rowAt(int row) const {
    // A request for any other row replaces the single cached entry. Cells of one row share a
    // fetch, but alternating between two rows fetches each time.
    if (!m_cached || m_cached->first != row) {
        m_cached.emplace(row, m_summary.row(static_cast<std::size_t>(row)));
    }
    return m_cached->second;
}

QVariant SummaryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(
                rowAt(index.row())[static_cast<std::size_t>(index.column())]);
        case Qt::TextAlignmentRole:
            return static_cast<int>((index.column() == 0 ? Qt::AlignLeft : Qt::AlignRight) |
                                    Qt::AlignVCenter);
        case Qt::FontRole:
            // The last row is bold, as in the printed table.
            if (index.row() + 1 == rowCount()) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        default:
            return {};
    }
}

QVariant SummaryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount()) {
        // Vertical headers, other roles and out-of-range sections get the base class's default.
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return QString::fromStdString(m_summary.view().headers[static_cast<std::size_t>(section)]);
}

}  // namespace velmora
