#pragma once

#include <QAbstractTableModel>
#include <optional>

#include "output/summary_model.h"

namespace velmora {

/// The summary table as a Qt item model: the rows are read from the SummaryModel as the view
/// paints them, so a summary of a million groups opens at once.
class SummaryTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    /// The table of `summary`, which must outlive it.
    explicit SummaryTableModel(const SummaryModel& summary, QObject* parent = nullptr);

    /// The summary changed: the view reads it anew.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const SummaryRow& rowAt(int row) const;

    const SummaryModel& m_summary;
    // The row asked last: a painted cell asks for its text, alignment and font in turn.
    mutable std::optional<std::pair<int, SummaryRow>> m_cached;
};

}  // namespace velmora
