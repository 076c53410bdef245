#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

/// One long-distance or international prefix of the prefix list.
struct CCodes {
    std::string code;
    friend bool operator==(const CCodes&, const CCodes&) = default;
};

/// Splits the prefix file's bytes at ";" into prefixes, empty entries kept. Text after the
/// last ";" becomes one more entry, without a trailing CR/LF (a hand-edited file).
std::vector<CCodes> parsePrefixList(std::string_view bytes);

/// The prefix file's bytes: each prefix followed by ";", nothing else.
std::string prefixFileBytes(const std::vector<std::string>& prefixes);

}  // namespace velmora
