#pragma once

#include "commands/windows.h"
#include "platform/prompts.h"

class QWidget;

namespace velmora {

/// The Windows port on the program's real windows; the only code that runs them modally.
class QtWindows : public Windows {
public:
    /// The windows talk to the person through `prompts`, which must outlive this object.
    explicit QtWindows(Prompts& prompts);

    /// The window the modal windows are shown over (none until set).
    void setParent(QWidget* parent) { m_parent = parent; }

    void templateWizard(WizardMode mode, const InstallFolder& installFolder) override;
    void codeViewer(const std::vector<TnCodes>& codes) override;
    std::optional<double> localCostDialog(double cost, char decimalSeparator) override;
    void reportPreview(const ReportLines& lines, const ReportLabels& labels) override;

private:
    Prompts& m_prompts;
    QWidget* m_parent = nullptr;
};

}  // namespace velmora
