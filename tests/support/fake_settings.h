#pragma once

#include <optional>
#include <string>

#include "platform/settings_store.h"

namespace velmora::test {

/// A settings store holding whatever the test puts in it.
class FakeSettings : public SettingsStore {
public:
    /// No key at all: the program is not installed.
    FakeSettings() = default;
    explicit FakeSettings(std::string path) : m_path(std::move(path)) {}

    bool hasSettingsKey() const override { return m_path.has_value(); }
    std::string installPath() const override { return m_path.value_or(""); }

private:
    std::optional<std::string> m_path;
};

}  // namespace velmora::test
