#pragma once

// What the kill tests share: velmora-cli run as a child process and killed at a chosen point,
// and the checks of a table a kill left, with the engine and with dbfread.

#include <chrono>
#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

using Clock = std::chrono::steady_clock;

/// The number in the environment variable `name`, or `fallback` (a longer soak sets them).
int fromEnvironment(const char* name, int fallback);

/// How a run of velmora-cli went.
struct CliRun {
    Clock::duration took{};
    /// Whether it ended by itself with exit status 0 (never after a kill).
    bool succeeded = false;
};

/// Runs velmora-cli with `args` (after the program name), its output thrown away; kills it
/// with SIGKILL after `killAfter` unless it ends first.
CliRun runCli(const std::vector<std::string>& args,
              std::optional<Clock::duration> killAfter = std::nullopt);

/// The k-th of `kills` points spread over a run that took `whole`, a little past its end,
/// with some jitter.
Clock::duration killPoint(Clock::duration whole, int k, int kills, std::mt19937& random);

/// The In_Num of every record of `table` as the engine reads it, in file order; a record that
/// is deleted or not dated `date` ("YYYYMMDD") is a failure (a half-written row).
std::vector<std::string> engineRows(const std::string& table, std::string_view date);

/// The In_Num of every record dbfread reads of `table`: up to the end mark or the end of the
/// file, whatever the header counts.
std::vector<std::string> dbfreadRows(const std::string& table);

/// When `table` claims its index (header byte 28), the index file `mdx` has one entry for each
/// of its `rows` rows and none past them.
void checkIndexCovers(const std::string& table, const std::string& mdx, std::size_t rows);

/// No temporary file (".tmp") is left in `folder`.
void checkNoTemporaryFiles(const std::string& folder);

}  // namespace velmora::test
