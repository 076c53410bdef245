#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace velmora {

/// The reason a system call failed, in Russian, for an error number (errno); the messages the
/// person reads speak Russian whatever the system's language is.
std::string systemErrorText(int error);

/// The reason of an error code in Russian where it is a system error number; otherwise the
/// code's own message.
std::string systemErrorText(const std::error_code& code);

/// A failed file system operation, as the error box shows it: the reason and the paths.
std::string fileSystemErrorText(const std::filesystem::filesystem_error& error);

}  // namespace velmora
