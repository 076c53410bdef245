#include "commands/database_update.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "commands/call_database.h"
#include "commands/command_errors.h"
#include "commands/command_files.h"
#include "import/companion_commit.h"
#include "import/companion_file.h"
#include "import/log_file.h"
#include "import/log_import.h"
#include "import/record_parser.h"
#include "import/record_splitter.h"
#include "import/update_journal.h"
#include "platform/date_time.h"
#include "platform/error.h"

namespace velmora {
namespace {

constexpr const char* kMessage = "Сообщение";

std::string openTablePath(const AppState& state) {
    if (!state.callTable.isOpen() || !state.currentTemplate) {
        throw Error("Нет открытой базы телефонных звонков");
    }
    return state.callTable.path();
}

bool isConversionError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ConversionError&) {
        return true;
    } catch (...) {
        return false;
    }
}

// One run of either command once its log is open: the call table reopened for writing under
// a journal, the log's records appended through the current template, and the table back to
// reading and shown, however the run ends.
class RowsRun {
public:
    RowsRun(AppState& state, Prompts& prompts, MainView& view)
        : m_state(state), m_prompts(prompts), m_view(view), m_tablePath(state.callTable.path()) {}

    /// Opens the table for writing, which settles an earlier run's journal.
    void openForWriting() {
        m_state.callTable.close();
        m_view.showCallTable();
        m_state.callTable.openForWriting(m_tablePath);
    }

    /// Opens the table for writing and writes this run's journal, with the table's records
    /// now, before the first row.
    void begin(UpdateJournal journal) {
        openForWriting();
        journal.recordsBefore = static_cast<std::uint32_t>(m_state.callTable.recordCount());
        beginJournal(m_tablePath, journal);
        m_journal = true;
    }

    /// Appends the calls of the log's records from `start`; the rows are on the disk after.
    ImportEnd import(OpenLog& log, std::int64_t start) {
        m_prompts.setProgress(0);
        RecordParser parser(*m_state.currentTemplate, m_state.formats, today().year);
        ImportHooks hooks;
        hooks.onProgress = [this](int percent) { m_prompts.setProgress(percent); };
        const ImportEnd end = importLog(log.file, log.size, start, parser, m_state.timeSeparator,
                                        m_state.callTable, hooks);
        log.file.close();
        return end;
    }

    /// The run's rows are committed: the journal goes.
    void keep() {
        endJournal(m_tablePath);
        m_journal = false;
    }

    /// The run's rows go again, unless the companion file on the disk claims them.
    void takeBack() {
        settleJournal(m_state.callTable.table());
        m_journal = false;
    }

    /// After a failure while the run's rows were stored or made safe: the table is let go as
    /// the disk has it and opened for writing again, which settles the journal. When even
    /// that fails, the journal stays for the next session that writes to the table.
    void abandon(std::exception_ptr& failure) {
        if (!m_journal) return;
        m_state.callTable.discard();
        m_view.showCallTable();
        try {
            m_state.callTable.openForWriting(m_tablePath);
        } catch (...) {
            failure = joinErrors(failure, std::current_exception());
            m_state.callTable.discard();
        }
    }

    /// The table back to reading and shown with its count; when it cannot be opened again,
    /// the database is closed. The progress bar goes back to 0.
    void finish(std::exception_ptr& failure) {
        CallTable& table = m_state.callTable;
        try {
            if (table.mode() == CallTable::Mode::Writing) {
                // Counted while the table still knows its rows, before reopening reads them.
                const std::int64_t rows = table.rowCount();
                table.backToReading();
                m_view.showCallTable();
                m_view.setCallCount(rows);
            } else {
                table.openForReading(m_tablePath);
                m_view.showCallTable();
                m_view.setCallCount(table.rowCount());
            }
        } catch (...) {
            failure = joinErrors(failure, std::current_exception());
            table.discard();
            closeDatabase(m_state, m_view);
        }
        m_prompts.setProgress(0);
    }

private:
    AppState& m_state;
    Prompts& m_prompts;
    MainView& m_view;
    const std::string m_tablePath;
    bool m_journal = false;
};

// An interrupted run's journal is settled first, so that an update leaves none behind even
// when the log has nothing new.
void settleLeftoverJournal(AppState& state, Prompts& prompts, MainView& view,
                           const std::string& tablePath) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(journalPath(tablePath), ec))) {
        return;
    }
    RowsRun run(state, prompts, view);
    std::exception_ptr failure;
    try {
        run.openForWriting();
    } catch (...) {
        failure = std::current_exception();
    }
    run.finish(failure);
    if (failure) std::rethrow_exception(failure);
}

// The end both commands share: the format message after the table is shown, then the error.
UpdateOutcome report(Prompts& prompts, const ImportEnd& end, const std::exception_ptr& failure,
                     UpdateOutcome outcome) {
    if (!end.formatErrorCaption.empty()) prompts.message(kBadLogFormat, end.formatErrorCaption);
    if (failure) std::rethrow_exception(failure);
    return outcome;
}

}  // namespace

UpdateOutcome updateDatabase(AppState& state, Prompts& prompts, MainView& view) {
    const std::string tablePath = openTablePath(state);
    if (refuseTableName(tablePath, prompts)) return UpdateOutcome::Stopped;
    settleLeftoverJournal(state, prompts, view, tablePath);
    const std::string prm = companionPath(tablePath);
    const auto text = readForCommand(prm, prompts, "Файл " + prm + " не найден!", kMessage);
    if (!text) return UpdateOutcome::Stopped;
    const CompanionFile stored = readCompanion(*text);
    const std::string& logPath = stored.logPath;

    std::error_code ec;
    if (!std::filesystem::exists(logPath, ec)) {
        prompts.message("Файл лога " + logPath + " не найден!", kMessage);
        return UpdateOutcome::Stopped;
    }
    // One open for the creation time and the records: the identity is that of the file read.
    std::optional<OpenLog> log = openLog(logPath);
    if (!log) {
        prompts.message("Невозможно открыть файл!", "Ошибка");
        return UpdateOutcome::Stopped;
    }
    if (!log->creationTime) {
        prompts.message("Невозможно получить дату создания файла " + logPath + "!", "Ошибка");
        return UpdateOutcome::Stopped;
    }
    if (refuseTableFileAsInput(tablePath, logPath, "лог-файл", prompts)) {
        return UpdateOutcome::Stopped;
    }
    std::int64_t start = 0;
    if (*log->creationTime == stored.creationTime) {
        if (stored.nextOffset >= log->size) {
            prompts.message("Файл лога не обновлялся!", kMessage);
            return UpdateOutcome::NothingNew;
        }
        start = stored.nextOffset;
    } else if (log->size < 5) {
        prompts.message("Выбранный файл пуст!", kMessage);
        return UpdateOutcome::Stopped;
    }

    RowsRun run(state, prompts, view);
    ImportEnd end;
    std::exception_ptr failure;
    UpdateOutcome outcome = UpdateOutcome::Stopped;
    try {
        run.begin({JournalKind::Update, 0, stored.creationTime, stored.nextOffset});
        end = run.import(*log, start);
        failure = end.error;
        // The kept template block and log path; the log read and where to go on in it, which
        // after an early end is the record that stopped the run.
        CompanionFile next = stored;
        next.creationTime = *log->creationTime;
        next.nextOffset = end.nextOffset;
        if (commitImport(state.callTable, next)) {
            run.keep();
            outcome = end.complete() ? UpdateOutcome::Updated : UpdateOutcome::EndedEarly;
        } else {
            // The old companion file would have the next update read these calls again.
            run.takeBack();
            prompts.message("Невозможно создать файл!", kMessage);
        }
    } catch (...) {
        failure = joinErrors(failure, std::current_exception());
        outcome = UpdateOutcome::Stopped;
        run.abandon(failure);
    }
    run.finish(failure);
    return report(prompts, end, failure, outcome);
}

UpdateOutcome updateDatabaseFrom(AppState& state, Prompts& prompts, MainView& view) {
    const std::string tablePath = openTablePath(state);
    if (refuseTableName(tablePath, prompts)) return UpdateOutcome::Stopped;
    const auto logPath = prompts.chooseOpenFile(logChoice(state));
    if (!logPath) return UpdateOutcome::Stopped;
    std::optional<OpenLog> log = openChosenLog(*logPath, prompts);
    if (!log) return UpdateOutcome::Stopped;
    if (refuseTableFileAsInput(tablePath, *logPath, "лог-файл", prompts)) {
        return UpdateOutcome::Stopped;
    }

    RowsRun run(state, prompts, view);
    ImportEnd end;
    std::exception_ptr failure;
    UpdateOutcome outcome = UpdateOutcome::Stopped;
    try {
        run.begin({JournalKind::UpdateFrom, 0, {}, 0});
        end = run.import(*log, 0);
        failure = end.error;
        if (end.error && !isConversionError(end.error)) {
            // A write that failed part-way interrupts the run: its rows go, so that running
            // it again stores each call once. A record the template cannot read is the log's
            // content, and the calls before it stay, as after a format message.
            run.takeBack();
        } else {
            state.callTable.flush();
            run.keep();
            outcome = end.complete() ? UpdateOutcome::Updated : UpdateOutcome::EndedEarly;
        }
    } catch (...) {
        failure = joinErrors(failure, std::current_exception());
        outcome = UpdateOutcome::Stopped;
        run.abandon(failure);
    }
    run.finish(failure);
    return report(prompts, end, failure, outcome);
}

}  // namespace velmora
