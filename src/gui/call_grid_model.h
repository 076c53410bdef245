#pragma once

#include <QAbstractTableModel>

#include "import/call_table.h"
#include "substitution/binding_slots.h"
#include "substitution/call_cells.h"

namespace velmora {

/// The grid's view of the call table, one grid column per call column: rows are read from
/// the table when the grid asks for them, never copied; a substituted column shows what its
/// bound slot gives for the row.
class CallGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    /// Both must outlive the model.
    CallGridModel(const CallTable& table, const BindingSlots& bindings, QObject* parent = nullptr);

    /// The table was opened, closed or changed, or the bindings changed: the grid asks again
    /// for everything.
    void reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const CallTable& m_table;
    CallCells m_cells;
    int m_rows = 0;
};

}  // namespace velmora
