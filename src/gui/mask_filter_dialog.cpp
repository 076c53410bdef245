/*
 * Builds the mask filter dialog TForm7 on FilterDialog: a hints group with two labels, an edit and
 * OK/Отмена. forwardEdits passes each edit's text to the MaskFilterModel, and the buttons hand the
 * model's ok() and cancel() results to onClick. mirror() shows the model's text in the edit, and
 * the constructor ends with it so that the edit starts from what the model holds.
 */
#include "gui/mask_filter_dialog.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "filter/dialog_captions.h"

namespace velmora {

TForm7::TForm7(MaskFilterModel& model, SettleFilterDialog settle, Prompts& prompts, QWidget* parent)
    : FilterDialog("TForm7", kMaskDialogCaption, QSize(400, 150), prompts, std::move(settle),
                   parent),
      m_model(model) {
    GroupBox1 = new QGroupBox(QString::fromUtf8(MaskFilterModel::kHintsCaption), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(12, 8, 376, 64);
    addLabel(GroupBox1, "Label1", QString::fromUtf8(MaskFilterModel::kAnyCharacterHint),
             QRect(12, 22, 352, 18));
    addLabel(GroupBox1, "Label2", QString::fromUtf8(MaskFilterModel::kTailHint),
             QRect(12, 40, 352, 18));
    Edit1 = addEdit("Edit1", QRect(12, 80, 376, 26));
    Button2 = addButton("Button2", QStringLiteral("OK"), QRect(206, 114, 88, 28));
    Button1 = addButton("Button1", QStringLiteral("Отмена"), QRect(300, 114, 88, 28));

    forwardEdits(Edit1, [this](std::string text) { m_model.setText(std::move(text)); });
    onClick(Button2, [this] { return m_model.ok(); });
    onClick(Button1, [this] { return m_model.cancel(); });
    mirror();
}

void TForm7::mirror() { showText(Edit1, m_model.text()); }

}  // namespace velmora
