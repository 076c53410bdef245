#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/prompts.h"

namespace velmora::test {

/// A Prompts double for tests: every prompt must have been scripted in order, with its exact
/// text and caption; an unexpected or different prompt fails the test instead of hanging.
/// Everything shown is recorded.
class ScriptedPrompts : public Prompts {
public:
    struct Shown {
        std::string text;
        std::string caption;
        Buttons buttons = Buttons::Ok;
    };

    /// Reports a failed expectation; GoogleTest's ADD_FAILURE unless a suite sets its own
    /// (Qt Test suites report through QTest::qFail).
    static std::function<void(const std::string&)>& failureReporter();

    ~ScriptedPrompts() override;

    /// The next prompt is a message box with this text and caption, answered with `answer`.
    ScriptedPrompts& expectMessage(std::string text, std::string caption,
                                   Answer answer = Answer::Ok);
    /// The next prompt is a file-open choice, answered with `path` (empty: cancelled).
    ScriptedPrompts& expectOpenFile(std::optional<std::string> path);
    /// The next prompt is a file-save choice, answered with `path` (empty: cancelled).
    ScriptedPrompts& expectSaveFile(std::optional<std::string> path);
    /// The next prompt is an error box whose text contains `fragment`.
    ScriptedPrompts& expectError(std::string fragment);

    /// Fails the test when scripted prompts were not shown.
    void verifyAllShown();

    Answer message(const std::string& text, const std::string& caption, Buttons buttons) override;
    std::optional<std::string> chooseOpenFile(const FileChoice& choice) override;
    std::optional<std::string> chooseSaveFile(const FileChoice& choice) override;
    void setProgress(int percent) override;
    void showError(const std::string& text) override;

    std::vector<Shown> messages;
    std::vector<FileChoice> openChoices;
    std::vector<FileChoice> saveChoices;
    std::vector<std::string> errors;
    std::vector<int> progress;

private:
    enum class Kind { Message, OpenFile, SaveFile, Error };
    struct Step {
        Kind kind;
        std::string text;
        std::string caption;
        Answer answer = Answer::Ok;
        std::optional<std::string> path;
    };
    std::optional<Step> next(Kind kind, const std::string& what);
    std::deque<Step> m_script;
};

}  // namespace velmora::test
