#pragma once

#include <exception>
#include <new>

#include "platform/error.h"
#include "platform/prompts.h"
#include "platform/system_error_text.h"

namespace velmora {

/// Runs one command; an error that ends it is shown in the error box and the program goes on.
/// Returns false when the command ended with an error.
template <typename Command>
bool runCommand(Prompts& prompts, Command&& command) {
    try {
        command();
        return true;
    } catch (const Error& e) {
        prompts.showError(e.what());
    } catch (const std::bad_alloc&) {
        prompts.showError("Недостаточно памяти");
    } catch (const std::filesystem::filesystem_error& e) {
        prompts.showError(fileSystemErrorText(e));
    } catch (const std::system_error& e) {
        prompts.showError(systemErrorText(e.code()));
    } catch (const std::exception& e) {
        // nothing that fails may take the program down with it
        prompts.showError(e.what());
    }
    return false;
}

}  // namespace velmora
