#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

/// What an INI text says about one key of one group.
struct IniLookup {
    /// Whether the text has the group at all.
    bool hasGroup = false;
    /// The key's value (UTF-8), when the group has the key; the last one counts.
    std::optional<std::string> value;
};

/// Finds `key` in `[group]` of an INI text written by QSettings or by hand, and reads its value
/// whole: double quotes and backslash escapes are read as QSettings writes them, but outside
/// quotes a comma or a semicolon is part of the value, not a list separator or a comment, so
/// a folder such as "/srv/calls;2024" is read as it is. A line starting with ';' or '#' is a
/// comment. Any bytes are accepted.
IniLookup findIniValue(std::string_view text, std::string_view group, std::string_view key);

}  // namespace velmora
