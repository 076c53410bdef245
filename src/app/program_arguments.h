#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora {

/// What `velmora [TABLE]` was asked to do.
struct ProgramArguments {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    /// The call table to open at start-up, as given.
    std::optional<std::string> table;
    /// What was wrong, for a usage error.
    std::string error;
};

/// The usage text of `velmora`.
extern const char* const kProgramUsage;

/// Reads the arguments left after Qt took its own (the program's name first): at most one
/// call table, "--help", "--version", and "--" before a table whose name starts with "-".
/// Any other option, or a second table, is a usage error.
ProgramArguments readProgramArguments(const std::vector<std::string>& arguments);

}  // namespace velmora
