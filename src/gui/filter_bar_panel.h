#pragma once

#include <QWidget>
#include <array>

#include "filter/filter_bar_model.h"

class QComboBox;

namespace velmora {

/// The filter bar (Panel1): ComboBox1 ... ComboBox12, one drop-down list over each stored
/// column of the call grid. It shows a FilterBarModel and reports what the person picks; the
/// main window runs the command and has the bar mirror the model again.
class FilterBarPanel : public QWidget {
    Q_OBJECT

public:
    explicit FilterBarPanel(QWidget* parent = nullptr);

    /// Each list shows the item the model has selected.
    void mirror(const FilterBarModel& model);
    /// Puts the lists where `lists` says, ComboBox1 first.
    void place(const std::array<ListGeometry, kFilterLists>& lists);
    /// ComboBox<list + 1>.
    QComboBox* list(int list) const { return m_lists.at(static_cast<std::size_t>(list)); }

protected:
    /// A turn of the mouse wheel over a list would pick its neighbouring item and open a
    /// dialog; the lists ignore it.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    /// The person picked item `item` of list `list` (0 = ComboBox1), also the item it showed.
    void picked(int list, int item);

private:
    std::array<QComboBox*, kFilterLists> m_lists{};
};

}  // namespace velmora
