#include "gui/call_grid_model.h"

#include "gui/call_grid_columns.h"
#include "platform/codepage.h"
#include "dbase/table.h"

namespace velmora {

CallGridModel::CallGridModel(const AppState& state, QObject* parent)
    : QAbstractTableModel(parent), m_state(state) {}

void CallGridModel::reload() {
    beginResetModel();
    const Table& table = m_state.callTable.table();
    m_columnOf.clear();
    for (const GridColumn& c : kGridColumns)
        m_columnOf.push_back(table.isOpen() ? table.column(c.field) : -1);
    m_rows = static_cast<int>(m_state.callTable.rowCount());
    endResetModel();
}

int CallGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int CallGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kGridColumns.size());
}

QVariant CallGridModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows) return {};
    const Table& table = m_state.callTable.table();
    const int column = m_columnOf[static_cast<std::size_t>(index.column())];
    if (column < 0 || !table.isOpen()) return QString();
    const std::uint32_t record = table.recordAt(static_cast<std::size_t>(index.row()));
    return QString::fromStdString(cp1251ToUtf8(table.text(record, column)));
}

QVariant CallGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    return QString::fromUtf8(kGridColumns[static_cast<std::size_t>(section)].title);
}

}  // namespace velmora
