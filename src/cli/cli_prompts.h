#pragma once

#include <deque>
#include <string>

#include "platform/prompts.h"

namespace velmora {

/// The Prompts port for the command line: file choices are answered from the arguments in
/// the order the command asks for them, Yes/No questions with a fixed answer, and every
/// message is printed on stderr.
class CliPrompts : public Prompts {
public:
    CliPrompts(std::deque<std::string> files, Answer yesNoAnswer);

    Answer message(const std::string& text, const std::string& caption, Buttons buttons) override;
    std::optional<std::string> chooseOpenFile(const FileChoice& choice) override;
    std::optional<std::string> chooseSaveFile(const FileChoice& choice) override;
    void setProgress(int) override {}
    void showError(const std::string& text) override;

    /// Whether a message or error was shown (the run then fails).
    bool complained() const { return m_complained; }

private:
    std::optional<std::string> nextFile(const FileChoice& choice);

    std::deque<std::string> m_files;
    Answer m_yesNoAnswer;
    bool m_complained = false;
};

}  // namespace velmora
