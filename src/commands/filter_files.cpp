/*
 * Saves and loads filter files. Every load goes through loadFilterFile: the bytes are read,
 * prepareFilterLoad turns them into a change or a refusal, and the change is applied only when
 * there is one. Each failure shows a message and returns false.
 */
#include "commands/filter_files.h"

#include <new>

#include "commands/apply_filter.h"
#include "commands/filter_bar.h"
#include "filter/filter_file.h"
#include "platform/error.h"
#include "platform/text_file.h"

namespace velmora {
namespace {

void show(Prompts& prompts, const DialogMessage& message) {
    prompts.message(message.text, message.caption);
}

}  // namespace

bool saveFilterParameters(const AppState& state, Prompts& prompts) {
    // The refusal is checked before the save dialog, so the person is not asked for a name that
    // could not be used.
    if (const auto refusal = saveRefusal(state.filter)) {
        show(prompts, *refusal);
        return false;
    }
    const std::string text = filterFileText(state.filter);
    const auto path =
        prompts.chooseSaveFile(saveFilterChoice(state.installFolder.path(Subfolder::Filters)));
    if (!path) return false;
    try {
        // Only an Error from the write becomes a message; any other exception reaches the caller.
        writeFileAtomically(*path, text);
    } catch (const Error&) {
        prompts.message("Невозможно создать файл!", kMessageCaption);
        return false;
    }
    return true;
}

bool loadFilterParameters(AppState& state, MainView& view, Prompts& prompts) {
    const auto path =
        prompts.chooseOpenFile(openFilterChoice(state.installFolder.path(Subfolder::Filters)));
    // A cancelled choice returns false without a message.
    return path && loadFilterFile(state, view, prompts, *path);
}

bool loadFilterFile(AppState& state, MainView& view, Prompts& prompts, const std::string& path) {
    std::optional<std::string> bytes;
    try {
        bytes = readWholeFile(path);
    } catch (const std::bad_alloc&) {
        prompts.message("Невозможно выделить память!", kMessageCaption);
        return false;
    }
    if (!bytes) {
        show(prompts, fileNotFoundMessage(path));
        return false;
    }
    const FilterFileLoad load =
        prepareFilterLoad(*bytes, path, CallTable::fields(), state.formats, today().year);
    if (!load.change) {
        show(prompts, *load.refusal);
        return false;
    }
    applyFilter(state, view, *load.change);
    return true;
}

bool applySavedFilter(AppState& state, MainView& view, Prompts& prompts, const std::string& path) {
    // Both are reset before the bar is shown, so the file is loaded over a fresh filter rather
    // than the session's.
    state.filter = FilterState{};
    state.filterBar = FilterBarModel{};
    showFilterBar(state, view);
    return loadFilterFile(state, view, prompts, path);
}

}  // namespace velmora
