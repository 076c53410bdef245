#pragma once

#include "commands/app_state.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"

namespace velmora {

/// How far the start-up sequence got.
enum class StartupOutcome { Complete, NotInstalled, PrefixFileMissing, PrefixFileUnreadable };

/// Runs the start-up sequence: finds the installation folder, makes it the current folder,
/// resets the shared state to its initial values with the system formats, loads the prefix
/// list and registers the "LogFile" alias. Each failure is shown and stops the sequence; what
/// was not reached stays absent in `state`.
StartupOutcome runStartup(AppState& state, const SettingsStore& settings,
                          const SystemFormats& formats, Prompts& prompts);

/// Points the "LogFile" alias at the folder part of `fileName` (empty without a folder).
void registerLogFileAlias(AppState& state, const std::string& fileName);

/// The exit command: discards the lists loaded at start-up (where they exist).
void shutdown(AppState& state);

}  // namespace velmora
