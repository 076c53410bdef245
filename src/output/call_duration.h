#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

/// The seconds of a call's Dlit text as the import stores a duration it has read: hours,
/// minutes and seconds split by one separator character, the same one twice ("0:05:07",
/// "12.00.30"), minutes and seconds of one or two digits below 60, blanks around. Empty for
/// any other text, a blank one included: such a duration adds nothing to a total.
std::optional<std::int64_t> durationSeconds(std::string_view text);

/// A total duration as hours (as many digits as it takes, no leading zero), minutes and
/// seconds with `separator` between them: 125:03:09.
std::string formatDuration(std::int64_t seconds, char separator);

}  // namespace velmora
