#pragma once

namespace velmora::test {

/// Makes ScriptedPrompts report failed expectations as Qt Test failures.
void reportPromptFailuresToQtTest();

}  // namespace velmora::test
