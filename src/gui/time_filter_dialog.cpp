/*
 * Builds the time filter dialog: six edit fields, each capped at the model's field length, under
 * hour, minute and second captions, plus OK and Cancel buttons, all wired to the TimeFilterModel.
 * Typing in an edit sets the matching model field, and a click returns the model's outcome for
 * that button. mirror copies the model's fields back into the edits, and the constructor calls it
 * once so the edits start out with the model's text.
 */
#include "gui/time_filter_dialog.h"

#include <QLineEdit>
#include <QPushButton>

namespace velmora {

TForm4::TForm4(TimeFilterModel& model, SettleFilterDialog settle, Prompts& prompts, QWidget* parent)
    : FilterDialog("TForm4", model.caption(), QSize(400, 112), prompts, std::move(settle), parent),
      m_model(model) {
    constexpr int kLength = TimeFilterModel::kFieldMaxLength;
    m_edits =
        addBoundFields({"Label3", "Label4", "Label5", "Label6", "Label7", "Label8"},
                       {QStringLiteral("Часы"), QStringLiteral("Мин."), QStringLiteral("Сек.")},
                       {kLength, kLength, kLength, kLength, kLength, kLength});
    Button2 = addButton("Button2", QStringLiteral("OK"), QRect(206, 74, 88, 28));
    Button1 = addButton("Button1", QStringLiteral("Отмена"), QRect(300, 74, 88, 28));

    for (int f = 0; f < TimeFilterModel::kFields; ++f) {
        // f is captured by value, so each edit keeps writing its own field index after the loop
        // moves on.
        forwardEdits(m_edits[static_cast<std::size_t>(f)],
                     [this, f](std::string text) { m_model.setField(f, std::move(text)); });
    }
    onClick(Button2, [this] { return m_model.ok(); });
    onClick(Button1, [this] { return m_model.cancel(); });
    mirror();
}

void TForm4::mirror() {
    // Duration mode's OK writes its zero rules back into the fields.
    for (int f = 0; f < TimeFilterModel::kFields; ++f) {
        showText(m_edits[static_cast<std::size_t>(f)], m_model.field(f));
    }
}

}  // namespace velmora
