#include "gui/call_grid_model.h"

#include <array>

#include "gui/call_grid_columns.h"
#include "platform/codepage.h"

namespace velmora {
namespace {

// The call table field of each grid column; -1 for the substituted columns.
constexpr std::array<int, kGridColumns.size()> kFieldOfColumn = {0,  1, 2, 3, -1, 4,  -1, 5,
                                                                 -1, 6, 7, 8, 9,  10, 11};

QString dateText(std::string_view yyyymmdd, const SystemFormats& formats) {
    if (yyyymmdd.size() != 8) return {};
    auto number = [&](std::size_t from, std::size_t n) {
        int v = 0;
        for (std::size_t i = from; i < from + n; ++i) v = v * 10 + (yyyymmdd[i] - '0');
        return v;
    };
    const Date d{number(0, 4), number(4, 2), number(6, 2)};
    return QString::fromStdString(writeShortDate(d, formats));
}

}  // namespace

CallGridModel::CallGridModel(const AppState& state, QObject* parent)
    : QAbstractTableModel(parent), m_state(state) {}

void CallGridModel::reload() {
    beginResetModel();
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
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows ||
        !m_state.callTable.isOpen())
        return {};
    const int field = kFieldOfColumn[static_cast<std::size_t>(index.column())];
    if (field < 0) return QString();
    const auto record = static_cast<std::uint32_t>(index.row() + 1);
    const std::string_view text =
        m_state.callTable.fieldText(record, static_cast<std::size_t>(field));
    if (field == 0) return dateText(text, m_state.formats);
    return QString::fromStdString(cp1251ToUtf8(text));
}

QVariant CallGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return {};
    return QString::fromUtf8(kGridColumns[static_cast<std::size_t>(section)].title);
}

}  // namespace velmora
