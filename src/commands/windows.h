#pragma once

#include "platform/install_folder.h"

namespace velmora {

enum class WizardMode;  // templates/wizard_model.h

/// The port through which a command opens a modal window, as Prompts is for message boxes:
/// one method per window, taking what the window starts from and returning when it closes
/// with what it ended with. The GUI's implementation is the only code that runs a window
/// modally; tests script the windows, so a command that opens one runs without a display.
class Windows {
public:
    virtual ~Windows() = default;
    /// The template wizard (TForm2); it reads and writes its template files itself.
    virtual void templateWizard(WizardMode mode, const InstallFolder& installFolder) = 0;
};

}  // namespace velmora
