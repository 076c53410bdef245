#pragma once

#include <string>
#include <vector>

#include "output/call_summary.h"
#include "output/csv_export.h"

namespace velmora {

/// Writes the summary table's lines to `path`, replacing any file there, in the form of the
/// call export: the text, calls, duration, cost and share of each line separated by ";"
/// without quoting, each line ended by CR LF, cp1251. A path that names the call table's own
/// files (`tablePath`) is refused untouched; a failed write removes the cut file. The result
/// counts the lines.
CsvResult writeSummaryCsv(const std::vector<SummaryLine>& lines, const std::string& path,
                          const std::string& tablePath);

}  // namespace velmora
