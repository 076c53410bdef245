#pragma once

#include <optional>
#include <string>

namespace velmora {

/// Read-only view of the settings store (the installation key and its "Path" value).
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    /// Whether the settings key exists at all (false: the program is not installed).
    virtual bool hasSettingsKey() const = 0;
    /// The "Path" value; empty when the key has no such value.
    virtual std::string installPath() const = 0;
};

}  // namespace velmora
