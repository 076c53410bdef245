#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "import/call_table.h"
#include "import/record_parser.h"
#include "import/record_splitter.h"
#include "platform/file.h"

namespace velmora {

/// How an import of log records into a call table ended.
struct ImportEnd {
    /// Where the first record whose call is not in the table begins: the companion file's
    /// next record offset, from which an update resumes, however the import ended.
    std::int64_t nextOffset = 0;
    /// Rows of this import that the table holds.
    std::int64_t rowsAdded = 0;
    /// Empty when the log was read to its end; otherwise the caption of the message
    /// "Не правильный формат лог-файла!".
    std::string formatErrorCaption;
    /// The error that ended the import early (a conversion error of the parser, a failed
    /// write, a table that could not be opened); empty otherwise.
    std::exception_ptr error;

    bool complete() const { return formatErrorCaption.empty() && !error; }
};

/// What an import does besides reading and appending.
struct ImportHooks {
    /// Called once, just before the first row is appended, to create or open the table for
    /// writing, so that an import that stores no row changes no table. Empty when the table
    /// is open for writing already.
    std::function<void()> openTable;
    /// Progress in percent, as splitRecords gives it.
    std::function<void(int)> onProgress;
    std::size_t maxRecordLength = kMaxRecordLength;
};

/// Splits `log` from `startOffset` up to `size` into records, parses each through `parser`
/// and appends its call to `table`, and makes the rows safe on the disk (the index is left to
/// the commit). Whatever ends the import is in the result instead of thrown, with the offset
/// of the first record whose call the table does not hold: a failed write may lose rows that
/// were parsed, and those records are read again on resuming. Keeps the offsets of the records
/// of the rows not yet written to the file only.
ImportEnd importLog(const File& log, std::int64_t size, std::int64_t startOffset,
                    RecordParser& parser, char& timeSeparator, CallTable& table,
                    const ImportHooks& hooks);

}  // namespace velmora
