/*
 * Reads the message out of an exception_ptr and merges two captured errors into one.
 */
#include "commands/command_errors.h"

#include "platform/error.h"

namespace velmora {

std::string errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Неизвестная ошибка";
    }
}

std::exception_ptr joinErrors(const std::exception_ptr& first, const std::exception_ptr& second) {
    if (!first) return second;
    if (!second) return first;
    // Both set: one Error holds both texts, the first on the first line, and the original
    // exception types are lost.
    return std::make_exception_ptr(Error(errorText(first) + "\n" + errorText(second)));
}

}  // namespace velmora
