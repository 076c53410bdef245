/*
 * Lays out the date filter dialog with FilterDialog's shared helpers: day, month and year fields
 * for both bounds, weekday check boxes in two columns of four rows, and "ОК" and "Отмена". Field
 * edits and box toggles reach the model through input(), the buttons' outcomes go through
 * forward(), and mirror() writes the model's fields and boxes back into the controls.
 */
#include "gui/date_filter_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "filter/dialog_captions.h"

namespace velmora {

TForm3::TForm3(DateFilterModel& model, SettleFilterDialog settle, Prompts& prompts, QWidget* parent)
    : FilterDialog("TForm3", kDateDialogCaption, QSize(400, 262), prompts, std::move(settle),
                   parent),
      m_model(model) {
    const QString day = QStringLiteral("Число"), month = QStringLiteral("Месяц"),
                  year = QStringLiteral("Год");
    // The three headings serve both bounds; each field's maximum length also sets its width, 56
    // pixels above two characters and 40 otherwise.
    m_edits = addBoundFields({"Label3", "Label4", "Label5", "Label7", "Label8", "Label6"},
                             {day, month, year}, DateFilterModel::kFieldMaxLength);

    GroupBox1 = new QGroupBox(QStringLiteral("Не учитывать следующие дни недели"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(12, 70, 376, 140);
    for (int box = 0; box < DateFilterModel::kWeekdayBoxes; ++box) {
        auto* check = new QCheckBox(
            QString::fromUtf8(DateFilterModel::kWeekdayBoxCaptions[static_cast<std::size_t>(box)]),
            GroupBox1);
        check->setObjectName(QStringLiteral("CheckBox%1").arg(box + 1));
        // Boxes 0 to 3 form the left column at x 14, the rest the right one at x 196, each 26
        // pixels below the previous; box 5 lands at (196, 52).
        check->setGeometry(box < 4 ? 14 : 196, 26 + (box % 4) * 26, 170, 22);
        // Gives each box the dialog's key handler, so Enter and Escape on a check box reach the
        // model's keyDown.
        handleKeys(check);
        connect(check, &QCheckBox::toggled, this,
                [this, box](bool ticked) { input([&] { m_model.setWeekdayBox(box, ticked); }); });
        m_boxes[static_cast<std::size_t>(box)] = check;
    }
    // "ОК" in Cyrillic letters, unlike the Latin "OK" of the other filter dialogs.
    Button1 = addButton("Button1", QStringLiteral("ОК"), QRect(206, 224, 88, 28));
    Button2 = addButton("Button2", QStringLiteral("Отмена"), QRect(300, 224, 88, 28));

    for (int f = 0; f < DateFilterModel::kFields; ++f) {
        forwardEdits(m_edits[static_cast<std::size_t>(f)],
                     [this, f](std::string text) { m_model.setField(f, std::move(text)); });
    }
    // The buttons' outcomes are settled by forward(), which can close the dialog.
    onClick(Button1, [this] { return m_model.ok(); });
    onClick(Button2, [this] { return m_model.cancel(); });
    mirror();
}

void TForm3::mirror() {
    for (int f = 0; f < DateFilterModel::kFields; ++f) {
        // showText leaves a field alone when it already shows the model's text, so the caret does
        // not jump while typing.
        showText(m_edits[static_cast<std::size_t>(f)], m_model.field(f));
    }
    for (int box = 0; box < DateFilterModel::kWeekdayBoxes; ++box) {
        QCheckBox* check = m_boxes[static_cast<std::size_t>(box)];
        // Without the blocker, setChecked would emit toggled and send the value back to the model
        // through input().
        const QSignalBlocker blocker(check);
        check->setChecked(m_model.weekdayBox(box));
    }
}

}  // namespace velmora
