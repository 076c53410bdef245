/*
 * Makes a failed ScriptedPrompts expectation fail the running Qt test, carrying its message as the
 * failure text.
 */
#include "gui/support/qt_test_support.h"

#include <QTest>

#include "support/scripted_prompts.h"

namespace velmora::test {

void reportPromptFailuresToQtTest() {
    ScriptedPrompts::failureReporter() = [](const std::string& what) {
        // The reported file and line are this one, not the expectation's; only the message says
        // what failed.
        QTest::qFail(what.c_str(), __FILE__, __LINE__);
    };
}

}  // namespace velmora::test
