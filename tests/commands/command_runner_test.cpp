/*
 * Checks that runCommand turns each kind of exception a command throws into one error box and
 * returns false, and returns true when the command finishes.
 */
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
    // Expected texts: a conversion error shows its own message, and bad_alloc a fixed one. A
    // file-system error shows the code's Russian text, then the path on a new line. A code with no
    // text shows "Системная ошибка" with its number.
    const Case cases[] = {
        {"conversion", [] { throw ConversionError("'x' - недопустимое целое число"); },
         "'x' - недопустимое целое число"},
        {"memory", [] { throw std::bad_alloc(); }, "Недостаточно памяти"},
        {"file system",
         [] {
             throw std::filesystem::filesystem_error(
                 "status", "/srv/calls/a.dbf", std::make_error_code(std::errc::permission_denied));
         },
         "Ошибка файловой системы: Отказано в доступе\n/srv/calls/a.dbf"},
        {"system",
         [] { throw std::system_error(std::make_error_code(std::errc::no_space_on_device)); },
         "На устройстве не осталось свободного места"},
        {"unknown error number",
         [] { throw std::system_error(std::error_code(4095, std::system_category())); },
         "Системная ошибка 4095"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedPrompts prompts;
        prompts.expectError(c.shown);
        EXPECT_FALSE(runCommand(prompts, c.command));
        prompts.verifyAllShown();
    }
    test::ScriptedPrompts prompts;
    // Nothing is scripted here, because a command that returns normally shows no box.
    EXPECT_TRUE(runCommand(prompts, [] {}));
}

}  // namespace
}  // namespace velmora
