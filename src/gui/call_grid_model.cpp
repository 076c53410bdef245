/*
 * Presents the call table to Qt's item views: the row count is taken at reload, columns and
 * headers come from kCallColumns, and each cell's text is fetched from CallCells when the view
 * asks and converted from cp1251. reload() has to run after the table or bindings change, because
 * m_rows and the cells' state stay as they were until then.
 */
#include "gui/call_grid_model.h"

#include "import/call_columns.h"
#include "platform/codepage.h"
#include "platform/error.h"

namespace velmora {

CallGridModel::CallGridModel(const CallTable& table, const BindingSlots& bindings, QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_cells(table, bindings) {}

void CallGridModel::reload() {
    // Refreshing the cells and reading the new row count inside the reset keeps views from pairing
    // the old row count with the new cells.
    beginResetModel();
    m_cells.refresh();
    m_rows = static_cast<int>(m_table.rowCount());
    endResetModel();
}

int CallGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int CallGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kCallColumns.size());
}

QVariant CallGridModel::data(const QModelIndex& index, int role) const {
    // Rows at or beyond the count taken at the last reload give no data.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows) return {};
    try {
        return QString::fromStdString(cp1251ToUtf8(m_cells.text(
            static_cast<std::size_t>(index.row()), static_cast<std::size_t>(index.column()))));
    } catch (const Error&) {
        // A table another program cut short while it is shown: the cell stays empty, and
        // the next command that reads the table reports it.
        return QString();
    }
}

QVariant CallGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    const std::string_view title = kCallColumns[static_cast<std::size_t>(section)].grid.title;
    // The title is converted with its explicit length, so the string_view need not end in a
    // terminator.
    return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
}

}  // namespace velmora
