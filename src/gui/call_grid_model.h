#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "import/call_table.h"

namespace velmora {

/// The grid's view of the call table, one grid column per call column: rows are read from
/// the table when the grid asks for them, never copied.
class CallGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CallGridModel(const CallTable& table, QObject* parent = nullptr);

    /// The table was opened, closed or changed: the grid asks again for everything.
    void reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const CallTable& m_table;
    int m_rows = 0;
    /// The table's column of each grid column, or -1 where the table has none yet.
    std::vector<int> m_columnOf;
};

}  // namespace velmora
