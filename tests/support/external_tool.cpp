/*
 * Runs shell commands for tests, capturing stdout and the exit status, and builds quoted shell
 * words and interop file paths.
 */
#include "support/external_tool.h"
#include "support/source_paths.h"

#include <cstdio>

namespace velmora::test {

ToolResult runTool(const std::string& command) {
    ToolResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    // If the pipe cannot be opened, status stays -1 and the output stays empty.
    if (!pipe) return result;
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    result.status = ::pclose(pipe);
    return result;
}

bool onPath(const std::string& program) {
    return runTool("command -v " + program + " >/dev/null 2>&1").status == 0;
}

std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    // Each quote ends the quoting, adds an escaped quote and reopens it, so it's becomes
    // 'it'\''s'.
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string interopFile(const std::string& name) {
    return std::string(VELMORA_SOURCE_DIR) + "/tests/dbase/interop/" + name;
}

}  // namespace velmora::test
