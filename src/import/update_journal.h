#pragma once

// The journal of a command that adds rows to an existing call table ("Обновить...",
// "Обновить из..."): a small file beside the table, written and synced before the command's
// first row and removed once its rows (and, for an update, the companion file that claims
// them) are on the disk. A journal found beside a table means a run was interrupted; the next
// session that opens the table for writing settles it before anything else:
//
//   - rows a run added that no companion file claims are taken back out, so that running the
//     command again stores each call once;
//   - rows an update's companion file already claims (it was replaced before the run ended)
//     are kept, and only the journal goes.
//
// The text is one line, LF-ended: "update ROWS LOW HIGH OFFSET" (the rows before the update
// and the log state the companion file held then) or "update-from ROWS".

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_time.h"

namespace velmora {

class Table;

/// Which command wrote a journal.
enum class JournalKind { Update, UpdateFrom };

/// What a journal remembers of the table and its companion file before the command.
struct UpdateJournal {
    JournalKind kind = JournalKind::Update;
    /// Records the table held before the command added any.
    std::uint32_t recordsBefore = 0;
    /// "Обновить..." only: the log state of the companion file before the update. A companion
    /// file that still holds it was not replaced, so it claims none of the update's rows.
    FileTimeHalves creationTime;
    std::int64_t nextOffset = 0;

    friend bool operator==(const UpdateJournal&, const UpdateJournal&) = default;
};

/// How settling a journal left the table.
enum class JournalSettled {
    None,    ///< there was no journal
    Kept,    ///< the interrupted update had replaced its companion file: its rows stay
    Undone,  ///< the rows the interrupted run added were taken back out
};

/// The journal's text.
std::string journalText(const UpdateJournal& journal);

/// Reads a journal's text. Throws Error when it is not a whole journal as journalText writes
/// one.
UpdateJournal readJournal(std::string_view text);

/// The journal's path: the table's path with the extension changed to ".jrn".
std::string journalPath(const std::string& tablePath);

/// Writes the journal beside the table and waits until it is on the disk. Throws Error.
void beginJournal(const std::string& tablePath, const UpdateJournal& journal);

/// Removes the journal beside the table, durably; nothing when there is none. Throws Error.
void endJournal(const std::string& tablePath);

/// Finishes or undoes the run that left a journal beside `table` (open for writing): the
/// rows past the journal's count go unless the run was an update whose companion file was
/// replaced; then the journal goes. Throws Error, changing nothing, for a journal that cannot
/// be read, and EngineError when the table cannot be cut.
JournalSettled settleJournal(Table& table);

}  // namespace velmora
