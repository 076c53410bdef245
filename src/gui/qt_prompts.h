#pragma once

#include "platform/prompts.h"

class QProgressBar;
class QWidget;

namespace velmora {

/// The Prompts port on Qt's message boxes and file dialogs; the only code that runs them.
class QtPrompts : public Prompts {
public:
    /// Dialogs are shown over `parent`; progress goes to `progressBar`. Either may be null,
    /// as they are until the main window exists (its start-up already shows messages).
    explicit QtPrompts(QWidget* parent = nullptr, QProgressBar* progressBar = nullptr);

    /// Shows the dialogs over `parent` and the progress in `progressBar` from now on.
    void setWindow(QWidget* parent, QProgressBar* progressBar);

    Answer message(const std::string& text, const std::string& caption, Buttons buttons) override;
    std::optional<std::string> chooseOpenFile(const FileChoice& choice) override;
    std::optional<std::string> chooseSaveFile(const FileChoice& choice) override;
    void setProgress(int percent) override;
    void showError(const std::string& text) override;

private:
    std::optional<std::string> chooseFile(const FileChoice& choice, bool save);

    QWidget* m_parent;
    QProgressBar* m_progressBar;
};

}  // namespace velmora
