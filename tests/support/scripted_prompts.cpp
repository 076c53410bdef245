/*
 * Implements the Prompts double. Each expect call appends a Step to a first-in, first-out script.
 * Each Prompts override records what it was handed in the public vectors, then takes the front
 * step through next(), which fails on an empty script or on a step of another kind. Every failure
 * goes through failureReporter(), so a suite can put its own reporter in place. The destructor
 * runs verifyAllShown(), so steps still left at the end of scope fail the test; an earlier
 * explicit call clears them, and the destructor then has nothing to report.
 */
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Indexed by Kind's underlying value, so the order here must stay Message, OpenFile, SaveFile,
// Error, as in the enum.
const char* kindName(int kind) {
    static const char* names[] = {"message box", "file-open choice", "file-save choice",
                                  "error box"};
    return names[kind];
}

// Looks the reporter up on every call, so a reporter a suite sets after a double was built still
// takes effect.
void fail(const std::string& what) { ScriptedPrompts::failureReporter()(what); }

}  // namespace

// One function-local static shared by every instance and made on first use; it is returned by
// reference so a suite can assign its own over it.
std::function<void(const std::string&)>& ScriptedPrompts::failureReporter() {
    static std::function<void(const std::string&)> reporter = [](const std::string& what) {
        ADD_FAILURE() << what;
    };
    return reporter;
}

ScriptedPrompts::~ScriptedPrompts() { verifyAllShown(); }

ScriptedPrompts& ScriptedPrompts::expectMessage(std::string text, std::string caption,
                                                Answer answer) {
    m_script.push_back({Kind::Message, std::move(text), std::move(caption), answer, {}});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::expectOpenFile(std::optional<std::string> path) {
    // The answer is a placeholder: for file choices only the path is read back. The text stays
    // empty, so a never-shown file step is reported with nothing after the colon.
    m_script.push_back({Kind::OpenFile, {}, {}, Answer::Ok, std::move(path)});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::expectSaveFile(std::optional<std::string> path) {
    m_script.push_back({Kind::SaveFile, {}, {}, Answer::Ok, std::move(path)});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::expectError(std::string fragment) {
    // The fragment is kept in text, which showError matches as a substring rather than as the
    // whole text.
    m_script.push_back({Kind::Error, std::move(fragment), {}, Answer::Ok, {}});
    return *this;
}

void ScriptedPrompts::verifyAllShown() {
    // Every leftover step is reported on its own line; clearing afterwards keeps the destructor
    // from reporting the same steps a second time.
    for (const auto& step : m_script)
        fail(std::string("scripted ") + kindName(static_cast<int>(step.kind)) +
             " was never shown: " + step.text);
    m_script.clear();
}

// The front step is popped even when its kind is wrong, so one stray prompt uses up one scripted
// step and later prompts are checked against the steps after it.
std::optional<ScriptedPrompts::Step> ScriptedPrompts::next(Kind kind, const std::string& what) {
    if (m_script.empty()) {
        fail(std::string("unexpected ") + kindName(static_cast<int>(kind)) + ": " + what);
        return std::nullopt;
    }
    Step step = m_script.front();
    m_script.pop_front();
    if (step.kind != kind) {
        fail(std::string("expected a ") + kindName(static_cast<int>(step.kind)) + " (" + step.text +
             "), got a " + kindName(static_cast<int>(kind)) + ": " + what);
        return std::nullopt;
    }
    return step;
}

Answer ScriptedPrompts::message(const std::string& text, const std::string& caption,
                                Buttons buttons) {
    // Recorded before any check, so unexpected and mismatched boxes still show up in messages.
    messages.push_back({text, caption, buttons});
    const auto step = next(Kind::Message, caption + ": " + text);
    // With no usable step the box is answered without hanging: an Ok-only box gets Ok, any other
    // button set gets Cancel.
    if (!step) return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    // A step of the right kind but with other text or caption fails the test, yet still returns
    // its scripted answer.
    if (step->text != text || step->caption != caption)
        fail("message box differs: expected \"" + step->caption + ": " + step->text +
             "\", shown \"" + caption + ": " + text + "\"");
    return step->answer;
}

std::optional<std::string> ScriptedPrompts::chooseOpenFile(const FileChoice& choice) {
    openChoices.push_back(choice);
    const auto step = next(Kind::OpenFile, choice.title);
    // A failed step gives nullopt, which reads as a cancelled choice.
    return step ? step->path : std::nullopt;
}

std::optional<std::string> ScriptedPrompts::chooseSaveFile(const FileChoice& choice) {
    saveChoices.push_back(choice);
    const auto step = next(Kind::SaveFile, choice.title);
    return step ? step->path : std::nullopt;
}

// Progress is never scripted, only recorded.
void ScriptedPrompts::setProgress(int percent) { progress.push_back(percent); }

void ScriptedPrompts::showError(const std::string& text) {
    errors.push_back(text);
    const auto step = next(Kind::Error, text);
    if (step && text.find(step->text) == std::string::npos)
        fail("error box \"" + text + "\" lacks \"" + step->text + "\"");
}

}  // namespace velmora::test
