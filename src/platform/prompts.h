#pragma once

#include <optional>
#include <string>

namespace velmora {

/// Buttons of a message box.
enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel };

/// The button the person pressed.
enum class Answer { Ok, Yes, No, Cancel };

/// What a file-open or file-save choice shows. Texts are UTF-8.
struct FileChoice {
    std::string title;
    std::string initialDir;
    /// Names and patterns as the system writes them, e.g. "DBF файл (.dbf)|*.dbf|Все файлы|*.*".
    std::string filter;
    /// Extension added when the chosen name has none, without the dot ("dbf").
    std::string defaultExt;
    /// Name proposed in the dialog.
    std::string fileName;
    /// Save choices only: ask before replacing an existing file.
    bool overwritePrompt = false;
};

/// The port through which a command talks to the person. The GUI implements it with Qt
/// dialogs, the CLI with its arguments and stderr, tests with a scripted double.
/// All texts are UTF-8.
class Prompts {
public:
    virtual ~Prompts() = default;
    /// Shows a message box and returns the answer.
    virtual Answer message(const std::string& text, const std::string& caption,
                           Buttons buttons = Buttons::Ok) = 0;
    /// Lets the person choose an existing file; empty when cancelled.
    virtual std::optional<std::string> chooseOpenFile(const FileChoice& choice) = 0;
    /// Lets the person choose a file name to save to; empty when cancelled.
    virtual std::optional<std::string> chooseSaveFile(const FileChoice& choice) = 0;
    /// Sets the progress bar (0..100) and repaints it at once.
    virtual void setProgress(int percent) = 0;
    /// Shows an error that ended a command (the platform's error box).
    virtual void showError(const std::string& text) = 0;
};

}  // namespace velmora
