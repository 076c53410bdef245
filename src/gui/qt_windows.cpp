#include "gui/qt_windows.h"

#include "gui/code_viewer.h"
#include "gui/local_cost_window.h"
#include "gui/report_preview.h"
#include "gui/template_wizard.h"

namespace velmora {

QtWindows::QtWindows(Prompts& prompts) : m_prompts(prompts) {}

void QtWindows::templateWizard(WizardMode mode, const InstallFolder& installFolder) {
    TForm2 wizard(mode, m_prompts, installFolder, m_parent);
    wizard.exec();
}

void QtWindows::codeViewer(const std::vector<TnCodes>& codes) {
    TForm12 viewer(codes, m_parent);
    viewer.exec();
}

std::optional<double> QtWindows::localCostDialog(double cost, char decimalSeparator) {
    TForm11 dialog(cost, decimalSeparator, m_prompts, m_parent);
    dialog.exec();
    return dialog.cost();
}

void QtWindows::reportPreview(const ReportLines& lines, const ReportLabels& labels) {
    ReportPreview preview(lines, labels, m_parent);
    preview.exec();
}

}  // namespace velmora
