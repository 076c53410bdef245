/*
 * Builds the filter bar's drop-down lists at their design positions, filled with the model's fixed
 * items, and turns each activation into picked(list, item). The main window later moves the lists
 * with place() and brings them back in line with the model through mirror().
 */
#include "gui/filter_bar_panel.h"

#include <QComboBox>
#include <QEvent>

namespace velmora {

FilterBarPanel::FilterBarPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Panel1"));
    setFixedHeight(20);
    for (int k = 0; k < kFilterLists; ++k) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("ComboBox%1").arg(k + 1));
        for (const std::string& item : FilterBarModel::items(k)) {
            combo->addItem(QString::fromStdString(item));
        }
        const ListGeometry design = FilterBarModel::designGeometry(k);
        combo->setGeometry(design.left, 0, design.width, 21);
        // Click focus only: Tab does not stop on the lists.
        combo->setFocusPolicy(Qt::ClickFocus);
        // The panel sees each list's events first, so it can swallow the mouse wheel.
        combo->installEventFilter(this);
        // activated fires only for the person's picks, including picking the item already shown,
        // and not for setCurrentIndex in mirror().
        connect(combo, &QComboBox::activated, this, [this, k](int item) { emit picked(k, item); });
        m_lists[static_cast<std::size_t>(k)] = combo;
    }
}

void FilterBarPanel::mirror(const FilterBarModel& model) {
    for (int k = 0; k < kFilterLists; ++k) {
        QComboBox* combo = list(k);
        // The index is set only when it differs from the model's selection.
        if (combo->currentIndex() != model.selected(k)) combo->setCurrentIndex(model.selected(k));
    }
}

bool FilterBarPanel::eventFilter(QObject* watched, QEvent* event) {
    // Returning true swallows the wheel event; only the lists are watched here.
    if (event->type() == QEvent::Wheel) return true;
    return QWidget::eventFilter(watched, event);
}

void FilterBarPanel::place(const std::array<ListGeometry, kFilterLists>& lists) {
    for (int k = 0; k < kFilterLists; ++k) {
        const ListGeometry& g = lists[static_cast<std::size_t>(k)];
        // Only the left edge and width change; the top stays 0 and each list keeps its height.
        list(k)->setGeometry(g.left, 0, g.width, list(k)->height());
    }
}

}  // namespace velmora
