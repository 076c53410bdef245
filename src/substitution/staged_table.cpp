/*
 * Replaces a dBASE table and its index files. It builds them whole in a dot-named staging folder
 * beside the target, reads the built files into memory, and writes each over its place with
 * writeFileAtomically. RemoveOnExit deletes the staging folder however the function ends. The old
 * .mdx index is removed before the new table is written, and the index files are written after the
 * table.
 */
#include "substitution/staged_table.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "dbase/table.h"
#include "platform/error.h"
#include "platform/system_error_text.h"
#include "platform/text_file.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

struct RemoveOnExit {
    fs::path folder;
    ~RemoveOnExit() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

// An unreadable built file stops the replacement before anything at the target is touched.
std::string readBuilt(const fs::path& file) {
    std::optional<std::string> bytes = readWholeFile(file.string());
    if (!bytes) throw EngineError("Не удалось прочитать построенную таблицу " + file.string());
    return std::move(*bytes);
}

}  // namespace

void replaceTable(const std::string& path, const std::vector<FieldDef>& fields,
                  const std::vector<IndexDef>& indexes, const std::function<void(Table&)>& fill,
                  const TodayFn& today, const SystemFormats& formats) {
    const fs::path target(path);
    // A bare file name is staged in the current folder.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // The staged table keeps the target's file name: its index file records that name.
    const fs::path staging = folder / ("." + target.filename().string() + ".new");
    std::error_code ec;
    // Clears a staging folder left by an earlier run, so create_directory does not find an
    // existing one.
    fs::remove_all(staging, ec);
    if (!fs::create_directory(staging, ec)) {
        throw EngineError("Нельзя создать таблицу " + path + ": " + systemErrorText(ec.value()));
    }
    RemoveOnExit cleanup{staging};

    const fs::path staged = staging / target.filename();
    {
        Table table(formats, today);
        table.create(staged.string(), fields, indexes);
        fill(table);
        // The table is closed and destroyed at the end of this block, before its files are read
        // back.
        table.close();
    }
    const std::string tableBytes = readBuilt(staged);
    std::vector<std::pair<fs::path, std::string>> indexFiles;
    // Every other file the build left is kept in memory to be written beside the target under the
    // same name.
    for (const fs::directory_entry& entry : fs::directory_iterator(staging)) {
        if (entry.path().filename() == target.filename()) continue;
        indexFiles.emplace_back(folder / entry.path().filename(), readBuilt(entry.path()));
    }

    // Both letter cases are removed because the file system may tell them apart. fs::remove sets
    // ec only on a real failure, not when the file is absent.
    for (const char* extension : {".mdx", ".MDX"}) {
        const fs::path oldIndex = fs::path(target).replace_extension(extension);
        fs::remove(oldIndex, ec);
        if (ec)
            throw EngineError("Нельзя удалить индекс " + oldIndex.string() + ": " +
                              systemErrorText(ec.value()));
    }
    // The table and each index are replaced one at a time; between these writes the folder holds
    // the new table without the old index.
    writeFileAtomically(path, tableBytes);
    for (const auto& [file, bytes] : indexFiles) writeFileAtomically(file.string(), bytes);
}

}  // namespace velmora
