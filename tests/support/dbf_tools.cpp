/*
 * Runs independent dBASE readers and writers through the shell and turns their printed output into
 * test values. The Python helpers live under tests/support in the source tree and run under
 * /usr/bin/python3. Stderr is merged into the captured output so that a failure's message reaches
 * the test.
 */
#include "support/dbf_tools.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/external_tool.h"
#include "support/source_paths.h"

namespace velmora::test {
namespace {

// Every argument is single-quoted, so paths and JSON rows with blanks or quotes reach the script
// as one word each.
ToolResult runScript(const std::string& script, const std::vector<std::string>& args) {
    std::string command = "/usr/bin/python3 " +
                          shellQuoted(std::string(VELMORA_SOURCE_DIR) + "/tests/support/" + script);
    for (const std::string& arg : args) command += " " + shellQuoted(arg);
    return runTool(command + " 2>&1");
}

// Splits at every separator and keeps empty pieces: "a\x1fb\x1f" gives a, b and an empty last
// item, and an empty line gives one empty item.
std::vector<std::string> split(const std::string& line, char separator) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (std::size_t at; (at = line.find(separator, start)) != std::string::npos; start = at + 1) {
        items.push_back(line.substr(start, at - start));
    }
    items.push_back(line.substr(start));
    return items;
}

}  // namespace

DbfreadTable readWithDbfread(const std::string& path) {
    const ToolResult run = runScript("dbfread_dump.py", {path});
    DbfreadTable table;
    table.ok = run.status == 0;
    table.output = run.output;
    if (!table.ok) return table;
    std::istringstream in(table.output);
    std::string line;
    // The dump's first line names the code page and the second lists the fields. Every further
    // line is a record, with cells separated by the 0x1F unit separator.
    std::getline(in, table.encoding);
    if (std::getline(in, line)) table.fields = split(line, '\x1f');
    while (std::getline(in, line)) table.rows.push_back(split(line, '\x1f'));
    return table;
}

std::string writeWithPythonDbf(const std::string& path, const std::string& fields,
                               const std::string& jsonRows) {
    const ToolResult run = runScript("dbf_write_table.py", {path, fields, jsonRows});
    // A tool that failed silently still yields a non-empty text, so callers can treat empty as
    // success.
    return run.status == 0 ? std::string() : run.output.empty() ? "python3 failed" : run.output;
}

std::vector<std::string> indexDump(const std::string& mdxPath, const std::string& tag) {
    const ToolResult run =
        runTool("index_dump " + shellQuoted(mdxPath) + " " + shellQuoted(tag) + " 2>&1");
    if (run.status != 0) {
        ADD_FAILURE() << "index_dump (libdbd-xbase-perl, scripts/setup.sh installs it) failed:\n"
                      << run.output;
        return {};
    }
    std::vector<std::string> entries;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) {
        // The record number follows the last blank, and keys may hold blanks of their own; for
        // example "101   7" becomes "101 7" once the key's padding is removed.
        const std::size_t blank = line.rfind(' ');
        if (blank == std::string::npos) continue;
        std::string key = line.substr(0, blank);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        entries.push_back(key + " " + line.substr(blank + 1));
    }
    return entries;
}

}  // namespace velmora::test
