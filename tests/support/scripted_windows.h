#pragma once

#include <any>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/windows.h"

namespace velmora::test {

/// A Windows double for tests: every window must have been scripted, in order; instead of
/// showing it, the double records it and runs the scripted stand-in for what the person does
/// there. An unexpected or different window fails the test (through
/// ScriptedPrompts::failureReporter(), as the prompts do) instead of hanging.
///
/// A new window adds an expect method and its override, both a few lines like the wizard's.
class ScriptedWindows : public Windows {
public:
    /// Stands in for the person's work in the template wizard.
    using TemplateWizardWork = std::function<void(const InstallFolder&)>;
    /// Stands in for the person looking at the zones and codes viewer's rows.
    using CodeViewerWork = std::function<void(const std::vector<TnCodes>&)>;
    /// Stands in for the local call cost dialog: gets the cost shown and the decimal
    /// separator, returns what "ОК" took (empty: cancelled).
    using LocalCostWork = std::function<std::optional<double>(double, char)>;
    /// Stands in for the person looking at the report's preview.
    using ReportPreviewWork = std::function<void(const ReportLines&, const ReportLabels&)>;

    /// Fails the test when scripted windows were not opened.
    ~ScriptedWindows() override;

    /// The next window is the template wizard in `mode`; `work` may be empty.
    ScriptedWindows& expectTemplateWizard(WizardMode mode, TemplateWizardWork work = {});

    /// The next window is the zones and codes viewer; `work` may be empty.
    ScriptedWindows& expectCodeViewer(CodeViewerWork work = {});
    /// The next window is the local call cost dialog, ending as `work` says.
    ScriptedWindows& expectLocalCostDialog(LocalCostWork work);
    /// The next window is the report preview; `work` may be empty.
    ScriptedWindows& expectReportPreview(ReportPreviewWork work = {});

    /// Fails the test when scripted windows were not opened.
    void verifyAllShown();

    void templateWizard(WizardMode mode, const InstallFolder& installFolder) override;
    void codeViewer(const std::vector<TnCodes>& codes) override;
    std::optional<double> localCostDialog(double cost, char decimalSeparator) override;
    void reportPreview(const ReportLines& lines, const ReportLabels& labels) override;

    /// Every window opened, in order, as "template wizard (new template)", "code viewer" and
    /// the like.
    std::vector<std::string> opened;

private:
    struct Step {
        std::string window;
        /// The stand-in, a std::function of the window's own kind; empty for none.
        std::any work;
    };
    std::optional<Step> next(const std::string& window);
    ScriptedWindows& expect(std::string window, std::any work);
    std::deque<Step> m_script;
};

}  // namespace velmora::test
