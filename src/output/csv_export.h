#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/progress.h"

namespace velmora {

class BlockFile;
class Table;

/// How a CSV export ended.
enum class CsvStatus {
    Written,  ///< every visible row is in the file
    /// The file could not be created, or is the table's own (its .dbf, .mdx or .prm);
    /// nothing was written.
    NotCreated,
    WriteFailed,  ///< a write failed; the cut file was removed
};

/// What a CSV export did.
struct CsvResult {
    CsvStatus status = CsvStatus::Written;
    /// Rows in the file (when written) or visible rows (otherwise).
    std::size_t rows = 0;
    /// The system's reason for a failure (UTF-8), for the command line.
    std::string reason;
};

/// A message box after an export (UTF-8).
struct CsvMessage {
    std::string text;
    std::string caption;
    friend bool operator==(const CsvMessage&, const CsvMessage&) = default;
};

/// Whether `path` names the call table's own file at `tablePath`, its index or its companion
/// file: an export created there would empty the table it is read from.
bool isCallTableFile(const std::string& tablePath, const std::string& path);

/// Ends an export's file: writes what is left and closes it; when a write failed the cut file
/// is removed, so a file that is there is whole. `rows` is what the result counts.
CsvResult finishCsvFile(BlockFile& file, const std::string& path, std::size_t rows);

/// Writes the rows the table's filter shows to `path`, replacing any file there: one line per
/// row, in table order, of the twelve stored columns (Date in the short date format, the rest
/// as stored without trailing blanks) separated by ";" without quoting, each line ended by
/// CR LF, cp1251 bytes as stored. Substituted columns are never written. A failed write stops
/// the export and removes the cut file, so a file that is there is whole. Throws EngineError,
/// before the file is touched, when the table is closed or lacks a column.
CsvResult exportCsv(const Table& table, const std::string& path, const ProgressFn& progress = {});

/// The message box for how an export ended, naming `path` (UTF-8); none when it was written.
std::optional<CsvMessage> csvExportMessage(const CsvResult& result, const std::string& path);

}  // namespace velmora
