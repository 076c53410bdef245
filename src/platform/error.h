#pragma once

#include <stdexcept>
#include <string>

namespace velmora {

/// Base of every error that ends a command; the command runner shows its text in an error box.
/// Texts are UTF-8.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A text that had to be a number, date or time and is not one.
class ConversionError : public Error {
public:
    using Error::Error;
};

/// Raised by the data engine: a damaged table, a failed write, a bad filter expression.
class EngineError : public Error {
public:
    using Error::Error;
};

}  // namespace velmora
