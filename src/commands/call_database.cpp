#include "commands/call_database.h"

#include <cerrno>
#include <exception>
#include <filesystem>
#include <new>
#include <utility>
#include <vector>

#include "commands/command_errors.h"
#include "commands/command_files.h"
#include "commands/startup.h"
#include "import/companion_commit.h"
#include "import/companion_file.h"
#include "import/log_file.h"
#include "import/log_import.h"
#include "import/record_parser.h"
#include "import/record_splitter.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/text_file.h"
#include "templates/template_file.h"

namespace velmora {
namespace {

constexpr const char* kTableFilter = "DBF файл (.dbf)|*.dbf|Все файлы|*.*";
constexpr const char* kCannotOpen = "Невозможно открыть файл!";

// What "Создать..." works from, every part of it checked before anything is written.
struct CreateInputs {
    std::string tablePath;
    /// The table exists and the person chose to add to it.
    bool keepRows = false;
    std::string templatePath;
    std::string templateBytes;
    Template tpl;
    std::string logPath;
    OpenLog log;
};

// Says so and returns true when one of the table's files is the log or the template.
bool tableIsAnInput(const CreateInputs& in, Prompts& prompts) {
    return refuseTableFileAsInput(in.tablePath, in.logPath, "лог-файл", prompts) ||
           refuseTableFileAsInput(in.tablePath, in.templatePath, "шаблон", prompts);
}

// Asks for the table, the template and the log, reads the template and opens the log. Each
// refusal is shown; empty when the command ends here, having written nothing.
std::optional<CreateInputs> chooseInputs(AppState& state, Prompts& prompts) {
    CreateInputs in;
    const auto tablePath = prompts.chooseSaveFile(
        {"Введите имя создаваемой базы телефонных звонков",
         state.installFolder.path(Subfolder::Bases), kTableFilter, "dbf", "", false});
    if (!tablePath) return std::nullopt;
    in.tablePath = *tablePath;
    if (refuseTableName(in.tablePath, prompts)) return std::nullopt;
    registerLogFileAlias(state, in.tablePath);
    in.keepRows = std::filesystem::exists(in.tablePath) &&
                  prompts.message("Перезаписать таблицу " + in.tablePath + "?",
                                  "Существующая таблица", Buttons::YesNo) == Answer::No;

    const auto templatePath = prompts.chooseOpenFile({"Выбирите шаблон базы данных",
                                                      state.installFolder.path(Subfolder::Atc),
                                                      "ATC файл (.atc)|*.atc", "atc", "", false});
    if (!templatePath) return std::nullopt;
    in.templatePath = *templatePath;
    auto templateBytes = readForCommand(in.templatePath, prompts, kCannotOpen, "Ошибка");
    if (!templateBytes) return std::nullopt;
    in.templateBytes = std::move(*templateBytes);
    in.tpl = readTemplateText(in.templateBytes);

    const auto logPath = prompts.chooseOpenFile(logChoice(state));
    if (!logPath) return std::nullopt;
    in.logPath = *logPath;
    auto log = openChosenLog(in.logPath, prompts);
    if (!log) return std::nullopt;
    if (!log->creationTime) {
        prompts.message("Невозможно получить дату создания файла " + in.logPath + "!", "Ошибка");
        return std::nullopt;
    }
    if (!companionCanHold(in.logPath)) {
        prompts.message("Путь к лог-файлу " + in.logPath +
                            " содержит символы вне кодовой страницы 1251 и не может быть "
                            "сохранён в файле " +
                            companionPath(in.tablePath) + "!",
                        "Ошибка");
        return std::nullopt;
    }
    if (tableIsAnInput(in, prompts)) return std::nullopt;
    in.log = std::move(*log);
    return in;
}

// Releases a table the import stored no row in; a table it made is removed with its index.
void dropEmptyTable(CallTable& table, const std::string& tablePath, bool created) {
    if (!table.isOpen()) return;
    table.discard();
    if (!created) return;
    for (const std::string& file : tableFiles(tablePath)) {
        if (!removeFile(file)) {
            throw Error("Не удалось удалить файл " + file + ": " + systemErrorText(errno));
        }
    }
}

}  // namespace

CreateOutcome createDatabase(AppState& state, Prompts& prompts, MainView& view) {
    std::optional<CreateInputs> in = chooseInputs(state, prompts);
    if (!in) return CreateOutcome::Stopped;
    if (state.callTable.isOpen()) {
        state.callTable.close();
        view.showCallTable();
    }

    const std::string& tablePath = in->tablePath;
    const std::string prm = companionPath(tablePath);
    bool created = false;
    ImportHooks hooks;
    hooks.openTable = [&] {
        if (in->keepRows) {
            state.callTable.openForWriting(tablePath);
            return;
        }
        // The old rows' companion file goes first: it must never stand beside the new rows.
        if (!removeFile(prm)) {
            throw Error("Не удалось удалить файл " + prm + ": " + systemErrorText(errno));
        }
        state.callTable.create(tablePath);
        created = true;
    };
    hooks.onProgress = [&](int percent) { prompts.setProgress(percent); };
    prompts.setProgress(0);
    RecordParser parser(in->tpl, state.formats, today().year);
    const ImportEnd end = importLog(in->log.file, in->log.size, 0, parser, state.timeSeparator,
                                    state.callTable, hooks);
    in->log.file.close();
    prompts.setProgress(0);

    const CompanionFile companion{makeTemplateBlock(in->templateBytes), in->logPath,
                                  *in->log.creationTime, end.nextOffset};
    std::exception_ptr failure = end.error;
    CreateOutcome outcome = CreateOutcome::Stopped;
    try {
        if (end.rowsAdded == 0 && !end.complete()) {
            dropEmptyTable(state.callTable, tablePath, created);
        } else {
            if (!state.callTable.isOpen()) hooks.openTable();  // a log without a call
            const bool companionWritten = commitImport(state.callTable, companion);
            // Counted while the table still knows its rows, before reopening would read them.
            const std::int64_t rows = state.callTable.rowCount();
            state.callTable.backToReading();
            state.currentTemplate = std::move(in->tpl);
            view.showCallTable();
            view.setCallCount(rows);
            view.enterDatabaseOpenState();
            view.updateScrollRange(true);
            outcome = !end.complete()    ? CreateOutcome::EndedEarly
                      : companionWritten ? CreateOutcome::Complete
                                         : CreateOutcome::NoCompanionFile;
            if (!companionWritten) prompts.message("Невозможно создать файл!", "Сообщение");
        }
    } catch (...) {
        // The rows could not be made safe: the table is left as the disk has it, with no
        // companion file claiming them.
        failure = joinErrors(failure, std::current_exception());
        state.callTable.discard();
        view.showCallTable();
        outcome = CreateOutcome::Stopped;
    }
    if (!end.formatErrorCaption.empty()) prompts.message(kBadLogFormat, end.formatErrorCaption);
    if (failure) std::rethrow_exception(failure);
    return outcome;
}

bool openDatabase(AppState& state, Prompts& prompts, MainView& view) {
    const auto tablePath = prompts.chooseOpenFile({"Введите имя базы данных",
                                                   state.installFolder.path(Subfolder::Bases),
                                                   kTableFilter, "dbf", "", false});
    return tablePath && openDatabaseFile(state, prompts, view, *tablePath);
}

bool openDatabaseFile(AppState& state, Prompts& prompts, MainView& view,
                      const std::string& tablePath) {
    // The dialog offers only files that exist; a name given otherwise is checked here.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(tablePath, ec)) {
        prompts.message("Файл " + tablePath + " не найден!", "Сообщение");
        return false;
    }
    const std::string prm = companionPath(tablePath);
    const auto text = readForCommand(prm, prompts, "Файл " + prm + " не найден!", "Сообщение");
    if (!text) return false;
    Template tpl = readTemplateText(companionTemplate(*text));
    registerLogFileAlias(state, tablePath);
    if (state.callTable.isOpen()) {
        state.callTable.close();
        view.showCallTable();
    }
    state.callTable.openForReading(tablePath);
    state.currentTemplate = std::move(tpl);
    view.showCallTable();
    view.enterDatabaseOpenState();
    view.updateScrollRange(true);
    view.setCallCount(state.callTable.rowCount());
    return true;
}

void closeDatabase(AppState& state, MainView& view) {
    state.callTable.close();
    // The bar goes with the database; closing the table has switched its filtering off.
    state.filterBar.hide();
    view.showCallTable();
    view.enterNoDatabaseState();
    view.updateScrollRange(false);
    view.setCallCount(0);
    state.currentTemplate.reset();
}

}  // namespace velmora
