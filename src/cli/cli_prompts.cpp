/*
 * Answers a command's prompts without a window. Every message goes to stderr, OK messages and
 * errors mark the run as failed, and Yes/No questions get the fixed answer. Each file choice takes
 * the next queued argument, in order, made absolute.
 */
#include "cli/cli_prompts.h"

#include <cstdio>
#include <filesystem>

namespace velmora {

CliPrompts::CliPrompts(std::deque<std::string> files, Answer yesNoAnswer)
    : m_files(std::move(files)), m_yesNoAnswer(yesNoAnswer) {}

Answer CliPrompts::message(const std::string& text, const std::string& caption, Buttons buttons) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    if (buttons == Buttons::Ok) {
        m_complained = true;
        return Answer::Ok;
    }
    // Any other buttons get the fixed answer and do not count as a complaint.
    return m_yesNoAnswer;
}

std::optional<std::string> CliPrompts::nextFile(const FileChoice& choice) {
    // An exhausted queue cancels the choice and also marks the run as failed.
    if (m_files.empty()) {
        std::fprintf(stderr, "%s: no file given\n", choice.title.c_str());
        m_complained = true;
        return std::nullopt;
    }
    // Full paths, as a file dialog gives them: the companion file keeps the log's path.
    std::string file = std::filesystem::absolute(m_files.front()).string();
    m_files.pop_front();
    return file;
}

std::optional<std::string> CliPrompts::chooseOpenFile(const FileChoice& choice) {
    return nextFile(choice);
}

std::optional<std::string> CliPrompts::chooseSaveFile(const FileChoice& choice) {
    return nextFile(choice);
}

void CliPrompts::showError(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    m_complained = true;
}

}  // namespace velmora
