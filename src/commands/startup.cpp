/*
 * Brings the shared state up and takes it down. applySystemFormats is called first so later
 * conversions have the formats. runStartup then checks the installation, makes its folder current,
 * resets the filter, count label and bindings, and loads the reference data. It stops at the first
 * failing step and names that step in its StartupOutcome. shutdown clears the mask parts and
 * bindings and closes the reference data.
 */
#include "commands/startup.h"

#include <filesystem>

namespace velmora {

void applySystemFormats(AppState& state, const SystemFormats& formats) {
    state.formats = formats;
    // The time separator is also stored directly on the state, apart from the copy inside formats.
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
        // Only the formats have been set at this point; installed stays false.
        return StartupOutcome::NotInstalled;
    }
    state.installed = true;
    state.installFolder = InstallFolder(settings.installPath());
    std::error_code ignored;  // a missing folder shows up as the missing prefix file below
    // The error_code overload reports failure through ignored instead of throwing, so a missing
    // folder does not stop start-up here.
    std::filesystem::current_path(state.installFolder.root(), ignored);

    state.filter = FilterState{};
    state.callCountLabel = "0 Звонков";
    state.bindings = BindingSlots{};

    const ReferenceStartup reference =
        loadReferenceData(state.reference, state.installFolder, prompts);
    // The too-large check comes first, so an oversized prefix file is reported as unreadable, not
    // as missing.
    if (reference.prefixesTooLarge) return StartupOutcome::PrefixFileUnreadable;
    if (!reference.prefixesLoaded) return StartupOutcome::PrefixFileMissing;
    // An empty name has no folder part, so the alias starts out empty.
    registerLogFileAlias(state, "");
    return StartupOutcome::Complete;
}

void registerLogFileAlias(AppState& state, const std::string& fileName) {
    // A bare file name has an empty parent_path: "calls.dbf" gives "", while "/data/calls.dbf"
    // gives "/data".
    state.logFileAlias = std::filesystem::path(fileName).parent_path().string();
}

void shutdown(AppState& state) {
    state.filter.Mask_Parts.clear();
    // Every slot is unbound, whether or not it was bound.
    for (int slot = 0; slot < kSlotCount; ++slot) state.bindings.unbind(slot);
    state.reference.close();
}

}  // namespace velmora
