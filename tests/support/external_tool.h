#pragma once

#include <string>

namespace velmora::test {

/// What a shell command printed on stdout and its exit status (as pclose gives it).
struct ToolResult {
    int status = -1;
    std::string output;
};

/// Runs a command line through the shell.
ToolResult runTool(const std::string& command);

/// Whether the shell finds the program.
bool onPath(const std::string& program);

/// The text as one word for the shell, in single quotes (a quote of its own escaped).
std::string shellQuoted(const std::string& text);

/// The path of a checker script kept beside the tests of the dBASE engine.
std::string interopFile(const std::string& name);

}  // namespace velmora::test
