#include "commands/call_database.h"

#include <filesystem>
#include <new>

#include "commands/startup.h"
#include "import/companion_file.h"
#include "import/record_parser.h"
#include "import/record_splitter.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/file_time.h"
#include "platform/text_file.h"
#include "templates/template_file.h"

namespace velmora {
namespace {

constexpr const char* kTableFilter = "DBF файл (.dbf) (*.dbf);;Все файлы (*)";
constexpr const char* kCannotOpen = "Невозможно открыть файл!";

// Whatever way the command ends, the rows appended so far reach the file and the grid.
class ShowTableOnExit {
public:
    ShowTableOnExit(CallTable& table, MainView& view) : m_table(table), m_view(view) {}
    ~ShowTableOnExit() {
        try {
            if (m_table.mode() == CallTable::Mode::Writing) m_table.flush();
        } catch (const Error&) {
            // the engine's own error already ended the command
        }
        m_view.showCallTable();
    }

private:
    CallTable& m_table;
    MainView& m_view;
};

// Reads a file the command needs whole. Shows `notFound` when it cannot be opened and
// "Невозможно выделить память!" when its bytes do not fit in memory; empty then.
std::optional<std::string> readForCommand(const std::string& path, Prompts& prompts,
                                          const std::string& notFound, const char* caption) {
    try {
        if (auto bytes = readWholeFile(path)) return bytes;
        prompts.message(notFound, caption);
    } catch (const std::bad_alloc&) {
        prompts.message("Невозможно выделить память!", "Сообщение");
    }
    return std::nullopt;
}

// Creates the table, or keeps the existing one when the person says No. A new table drops
// the companion file of the one it replaces: that file's log position belongs to the old
// rows, and an update resuming from it would skip calls the new table never got.
void createCallTable(AppState& state, Prompts& prompts, const std::string& path) {
    if (state.callTable.isOpen()) state.callTable.close();
    if (std::filesystem::exists(path) &&
        prompts.message("Перезаписать таблицу " + path + "?", "Существующая таблица",
                        Buttons::YesNo) == Answer::No) {
        state.callTable.openForWriting(path);
    } else {
        state.callTable.create(path);
        std::error_code ignored;  // a companion that cannot be removed is rewritten at the end
        std::filesystem::remove(companionPath(path), ignored);
    }
}

}  // namespace

CreateOutcome createDatabase(AppState& state, Prompts& prompts, MainView& view) {
    const auto tablePath = prompts.chooseSaveFile(
        {"Введите имя создаваемой базы телефонных звонков",
         state.installFolder.path(Subfolder::Bases), kTableFilter, "dbf", "", false});
    if (!tablePath) return CreateOutcome::Stopped;
    registerLogFileAlias(state, *tablePath);
    createCallTable(state, prompts, *tablePath);
    ShowTableOnExit showTable(state.callTable, view);

    const auto templatePath = prompts.chooseOpenFile({"Выбирите шаблон базы данных",
                                                      state.installFolder.path(Subfolder::Atc),
                                                      "ATC файл (.atc) (*.atc)", "atc", "", false});
    if (!templatePath) return CreateOutcome::Stopped;
    const auto templateBytes = readForCommand(*templatePath, prompts, kCannotOpen, "Ошибка");
    if (!templateBytes) return CreateOutcome::Stopped;
    CompanionFile companion;
    companion.templateBlock = makeTemplateBlock(*templateBytes);
    state.currentTemplate = readTemplateText(*templateBytes);

    const auto logPath = prompts.chooseOpenFile(
        {"Выбирите лог файл для загрузки в базу", state.installFolder.path(Subfolder::Logs),
         "Все файлы (*);;TXT файл (.txt) (*.txt)", "", "", false});
    if (!logPath) return CreateOutcome::Stopped;
    {
        const File log = File::openForReading(*logPath);
        if (!log.isOpen()) {
            prompts.message(kCannotOpen, "Ошибка");
            return CreateOutcome::Stopped;
        }
        companion.logPath = utf8ToCp1251(*logPath);
        const std::int64_t size = log.size();
        if (size < 5) {
            prompts.message("Выбранный файл пуст!", "Сообщение");
            return CreateOutcome::Stopped;
        }
        prompts.setProgress(0);
        RecordParser parser(*state.currentTemplate, state.formats, today().year);
        const SplitOutcome split = splitRecords(
            log, size, 0,
            [&](std::string_view record) {
                parser.parse(record, state.timeSeparator, state.callTable);
            },
            [&](int percent) { prompts.setProgress(percent); });
        if (!split.ok()) {
            prompts.message(kBadLogFormat, split.formatErrorCaption);
            return CreateOutcome::Stopped;
        }
        companion.nextOffset = split.nextOffset;
        view.setCallCount(state.callTable.rowCount());
        state.callTable.backToReading();
    }
    view.enterDatabaseOpenState();
    view.updateScrollRange(true);

    prompts.setProgress(0);
    if (!isReadable(*logPath)) {
        prompts.message(kCannotOpen, "Ошибка");
        return CreateOutcome::NoCompanionFile;
    }
    const auto created = fileCreationTime(*logPath);
    if (!created) {
        prompts.message("Невозможно получить дату создания файла " + *logPath + "!", "Ошибка");
        return CreateOutcome::NoCompanionFile;
    }
    companion.creationTime = *created;
    try {
        writeFileAtomically(companionPath(*tablePath), companionText(companion));
    } catch (const Error&) {
        prompts.message("Невозможно создать файл!", "Сообщение");
        return CreateOutcome::NoCompanionFile;
    }
    return CreateOutcome::Complete;
}

bool openDatabase(AppState& state, Prompts& prompts, MainView& view) {
    const auto tablePath = prompts.chooseOpenFile({"Введите имя базы данных",
                                                   state.installFolder.path(Subfolder::Bases),
                                                   kTableFilter, "dbf", "", false});
    if (!tablePath) return false;
    const std::string prm = companionPath(*tablePath);
    const auto text = readForCommand(prm, prompts, "Файл " + prm + " не найден!", "Сообщение");
    if (!text) return false;
    Template tpl = readTemplateText(companionTemplate(*text));
    registerLogFileAlias(state, *tablePath);
    if (state.callTable.isOpen()) {
        state.callTable.close();
        view.showCallTable();
    }
    state.callTable.openForReading(*tablePath);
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
