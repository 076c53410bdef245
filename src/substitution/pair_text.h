#pragma once

// Key/value pairs as text: the key, "=", the value. The editor holds its pairs this way, and
// a text file of such lines can stand for a table (cp1251 bytes throughout).

#include <string>
#include <string_view>
#include <vector>

#include "substitution/substitution_map.h"

namespace velmora {

/// A pair as one line: the key, "=", the value.
std::string pairLine(const KeyValue& pair);

/// Splits a line at its first "=" (a line without one is all key).
KeyValue splitPairLine(std::string_view line);

/// The pairs of a text of lines ended by LF or CR LF, in order: each line split at its first
/// "=", empty lines left out; a last line without a line end counts. Any bytes are accepted.
std::vector<KeyValue> parsePairText(std::string_view bytes);

}  // namespace velmora
