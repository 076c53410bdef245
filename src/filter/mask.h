#pragma once

#include <span>
#include <string_view>

#include "filter/filter_state.h"

namespace velmora {

/// Sets Mask_Len, Mask_Min_Len and Mask_Parts from a mask: a lower-case Latin "x" stands
/// for one character, a "%" as the last character for any further ones, every other
/// character for itself. Does not set Mask_Text and does not validate: a "%" elsewhere counts
/// as a literal character.
void CompileMask(FilterState& state, std::string_view mask);

/// Whether a value (cp1251) fits the mask compiled from Mask_Text.
bool MatchMask(const FilterState& state, std::string_view value);

/// MatchMask on the parts of a compiled mask; literal runs that reach past the end of
/// `maskText` never match.
bool matchMask(std::string_view maskText, std::int32_t maskLen, std::int32_t minLen,
               std::span<const MaskPart> parts, std::string_view value);

/// Whether a "%" stands anywhere but as the last character, which no mask may hold.
bool percentBeforeEnd(std::string_view mask);

}  // namespace velmora
