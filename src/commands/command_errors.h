#pragma once

#include <exception>
#include <string>

namespace velmora {

/// The text of an error caught as an exception_ptr.
std::string errorText(const std::exception_ptr& error);

/// The one error to report when `second` came while a command was ending after `first`
/// (either may be empty).
std::exception_ptr joinErrors(const std::exception_ptr& first, const std::exception_ptr& second);

}  // namespace velmora
