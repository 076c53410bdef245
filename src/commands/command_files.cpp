/*
 * Shared by the call database commands: reading a needed file whole with its messages, the log
 * choice and the first log checks, and the list of a call table's own files. That list is used to
 * refuse a table name or an input that a command would write over.
 */
#include "commands/command_files.h"

#include <filesystem>
#include <new>

#include "import/companion_file.h"
#include "import/update_journal.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/text_file.h"

namespace velmora {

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

FileChoice logChoice(const AppState& state) {
    return {"Выбирите лог файл для загрузки в базу",
            state.installFolder.path(Subfolder::Logs),
            "Все файлы|*.*|TXT файл (.txt)|*.txt",
            "",
            "",
            false};
}

std::optional<OpenLog> openChosenLog(const std::string& path, Prompts& prompts) {
    auto log = openLog(path);
    if (!log) {
        prompts.message("Невозможно открыть файл!", "Ошибка");
        return std::nullopt;
    }
    // A log under 5 bytes counts as empty, so one of 1 to 4 bytes is refused as well.
    if (log->size < 5) {
        prompts.message("Выбранный файл пуст!", "Сообщение");
        return std::nullopt;
    }
    return log;
}

std::vector<std::string> tableFiles(const std::string& tablePath) {
    std::filesystem::path p(tablePath);
    // replace_extension changes p each time, but it always replaces the whole extension, so x.db
    // gives x.mdx and then x.MDX.
    std::vector<std::string> files = {tablePath, p.replace_extension(".mdx").string(),
                                      p.replace_extension(".MDX").string(),
                                      companionPath(tablePath), journalPath(tablePath)};
    const std::size_t named = files.size();
    // Each of the five names gets a .tmp twin, ten paths in all; the fixed count keeps the loop
    // off the twins it appends.
    for (std::size_t i = 0; i < named; ++i) files.push_back(files[i] + ".tmp");
    return files;
}

bool refuseTableName(const std::string& tablePath, Prompts& prompts) {
    const std::string extension = std::filesystem::path(tablePath).extension().string();
    for (const char* own : {".prm", ".mdx", ".jrn"}) {
        // Compared without case under CP1251, so .PRM or .Jrn is refused as well.
        if (!cp1251EqualNoCase(extension, own)) continue;
        prompts.message(
            "Имя таблицы " + tablePath + " не может иметь расширение .prm, .mdx или .jrn!",
            "Ошибка");
        return true;
    }
    return false;
}

bool refuseTableFileAsInput(const std::string& tablePath, const std::string& input,
                            const char* what, Prompts& prompts) {
    for (const std::string& file : tableFiles(tablePath)) {
        // The first listed file, temporaries included, that is the input is the one named in the
        // message.
        if (!sameFile(file, input)) continue;
        prompts.message(
            "Файл " + file + " — это выбранный " + what + "; он не может быть перезаписан!",
            "Ошибка");
        return true;
    }
    return false;
}

}  // namespace velmora
