#include "commands/startup.h"

#include <filesystem>
#include <new>

#include "platform/text_file.h"

namespace velmora {

void applySystemFormats(AppState& state, const SystemFormats& formats) {
    state.formats = formats;
    state.timeSeparator = formats.timeSeparator;
    state.callTable.setFormats(formats);
}

StartupOutcome runStartup(AppState& state, const SettingsStore& settings,
                          const SystemFormats& formats, Prompts& prompts) {
    // The formats are set even when the program is not installed, so that every later
    // conversion has them.
    applySystemFormats(state, formats);
    if (!settings.hasSettingsKey()) {
        prompts.message("Программа установлена некорректно! Пожалуйста переустановите программу",
                        "Сообщение");
        return StartupOutcome::NotInstalled;
    }
    state.installed = true;
    state.installFolder = InstallFolder(settings.installPath());
    std::error_code ignored;  // a missing folder shows up as the missing prefix file below
    std::filesystem::current_path(state.installFolder.root(), ignored);

    state.filter = FilterState{};
    state.callCountLabel = "0 Звонков";
    state.bindings = BindingSlots{};
    state.prefixList.emplace();

    const std::string prefixPath =
        state.installFolder.path(Subfolder::TelCodes, "Country_Codes.txt");
    std::optional<std::string> bytes;
    try {
        bytes = readWholeFile(prefixPath);
    } catch (const std::bad_alloc&) {
        prompts.message("Невозможно выделить память!", "Сообщение");
        return StartupOutcome::PrefixFileUnreadable;
    }
    if (!bytes) {
        prompts.message("Файл " + prefixPath + " не найден!", "Сообщение");
        return StartupOutcome::PrefixFileMissing;
    }
    state.prefixList = parsePrefixList(*bytes);
    registerLogFileAlias(state, "");
    state.localCallCost = 0;
    state.totalCost = 0;
    return StartupOutcome::Complete;
}

void registerLogFileAlias(AppState& state, const std::string& fileName) {
    state.logFileAlias = std::filesystem::path(fileName).parent_path().string();
}

void shutdown(AppState& state) {
    state.filter.Mask_Parts.clear();
    state.prefixList.reset();
}

}  // namespace velmora
