#include "commands/command_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/scripted_prompts.h"

namespace velmora {
namespace {

TEST(CommandRunner, AnErrorEndsTheCommandInTheErrorBox) {
    struct Case {
        const char* name;
        std::function<void()> command;
        const char* shown;
    };
    const Case cases[] = {
        {"conversion", [] { throw ConversionError("'x' - недопустимое целое число"); },
         "'x' - недопустимое целое число"},
        {"memory", [] { throw std::bad_alloc(); }, "Недостаточно памяти"},
        {"file system",
         [] {
             throw std::filesystem::filesystem_error(
                 "status", std::make_error_code(std::errc::permission_denied));
         },
         "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedPrompts prompts;
        prompts.expectError(c.shown);
        EXPECT_FALSE(runCommand(prompts, c.command));
        prompts.verifyAllShown();
    }
    test::ScriptedPrompts prompts;
    EXPECT_TRUE(runCommand(prompts, [] {}));
}

}  // namespace
}  // namespace velmora
