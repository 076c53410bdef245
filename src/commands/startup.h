#pragma once

#include "commands/app_state.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"

namespace velmora {

/// How far the start-up sequence got.
enum class StartupOutcome { Complete, NotInstalled, PrefixFileMissing, PrefixFileUnreadable };

/// Makes `formats` the system formats of every conversion: the state's formats, the
/// application's time separator and the call table's dates. The GUI's start-up and the CLI
/// both begin with it.
void applySystemFormats(AppState& state, const SystemFormats& formats);

/// Runs the start-up sequence: applies the system formats, finds the installation folder,
/// makes it the current folder, resets the shared state to its initial values, loads the
/// reference data (prefix list, phone code and zone tables, phone code cache, local call cost
/// 0) and registers the "LogFile" alias. A missing settings key or prefix file is shown and
/// stops the sequence; what was not reached stays empty in `state`. A phone code or zone
/// table that cannot be opened is shown and recovered from without stopping.
StartupOutcome runStartup(AppState& state, const SettingsStore& settings,
                          const SystemFormats& formats, Prompts& prompts);

/// Points the "LogFile" alias at the folder part of `fileName` (empty without a folder).
void registerLogFileAlias(AppState& state, const std::string& fileName);

/// The exit command and the window's closing: discards the mask parts, forgets the bound
/// slot tables, closes the phone code and zone tables and empties the reference lists. Safe
/// to run twice and after a start-up that stopped early.
void shutdown(AppState& state);

}  // namespace velmora
