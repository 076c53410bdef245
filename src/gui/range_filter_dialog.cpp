/*
 * Builds the range filter dialog: two edits for the lower and upper bound, and OK and Отмена
 * buttons, all wired to the RangeFilterModel. Edit text goes to setLower and setUpper through
 * forwardEdits. The buttons return the model's ok and cancel outcomes, and mirror copies the
 * model's bounds back into the edits.
 */
#include "gui/range_filter_dialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "filter/dialog_captions.h"

namespace velmora {

TForm5::TForm5(RangeFilterModel& model, SettleFilterDialog settle, Prompts& prompts,
               QWidget* parent)
    : FilterDialog("TForm5", kRangeDialogCaption, QSize(330, 96), prompts, std::move(settle),
                   parent),
      m_model(model) {
    addLabel(this, "Label1", QString::fromUtf8(kFromLabel), QRect(12, 16, 16, 20));
    Edit1 = addEdit("Edit1", QRect(30, 12, 120, 26));
    addLabel(this, "Label2", QString::fromUtf8(kToLabel), QRect(168, 16, 24, 20));
    Edit2 = addEdit("Edit2", QRect(198, 12, 120, 26));
    Button2 = addButton("Button2", QStringLiteral("OK"), QRect(136, 56, 88, 28));
    Button1 = addButton("Button1", QStringLiteral("Отмена"), QRect(230, 56, 88, 28));

    forwardEdits(Edit1, [this](std::string text) { m_model.setLower(std::move(text)); });
    forwardEdits(Edit2, [this](std::string text) { m_model.setUpper(std::move(text)); });
    onClick(Button2, [this] { return m_model.ok(); });
    onClick(Button1, [this] { return m_model.cancel(); });
    // Fills the edits from the model after the wiring is in place, so the dialog opens on the
    // model's current bounds.
    mirror();
}

void TForm5::mirror() {
    showText(Edit1, m_model.lower());
    showText(Edit2, m_model.upper());
}

}  // namespace velmora
