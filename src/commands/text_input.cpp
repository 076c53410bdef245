/*
 * Reads a command's input file whole; a missing file or a failed allocation shows a message box
 * and yields an empty result.
 */
#include "commands/text_input.h"

#include <new>

#include "platform/text_file.h"

namespace velmora {

std::optional<std::string> readTextForCommand(const std::string& path, Prompts& prompts) {
    try {
        if (std::optional<std::string> bytes = readWholeFile(path)) return bytes;
        prompts.message("Файл " + path + " не найден!", "Сообщение");
    } catch (const std::bad_alloc&) {
        // An allocation failure is reported here instead of propagating to the command.
        prompts.message("Невозможно выделить память!", "Сообщение");
    }
    return std::nullopt;
}

}  // namespace velmora
