/*
 * Compiles a dialled-number mask into a length rule and literal runs, and matches values against
 * them. matchMask reads the literal characters from the mask text at the runs' positions, so that
 * text must be the one the runs were compiled from. Positions line up because "x" and each literal
 * take exactly one character in both the mask and the value.
 */
#include "filter/mask.h"

namespace velmora {

void CompileMask(FilterState& state, std::string_view mask) {
    std::string_view rest = mask;
    const std::size_t percent = mask.find('%');
    // Only a first "%" that is also the last character counts as the tail wildcard; in "a%b%" both
    // are literals and Mask_Len is 4.
    if (!mask.empty() && percent == mask.size() - 1) {
        state.Mask_Len = -1;
        rest.remove_suffix(1);
    } else {
        state.Mask_Len = static_cast<std::int32_t>(mask.size());
    }
    state.Mask_Parts.clear();
    auto position = std::int32_t{1};
    // For example, "12x4%" gives Mask_Len -1, parts {1,2} and {4,1}, and Mask_Min_Len 4; each "x"
    // only moves the position on.
    while (true) {
        if (!rest.empty() && rest.front() == 'x') {
            ++position;
            rest.remove_prefix(1);
            continue;
        }
        const std::size_t wildcard = rest.find('x');
        const std::size_t run = wildcard == std::string_view::npos ? rest.size() : wildcard;
        if (run > 0) {
            state.Mask_Parts.push_back({position, static_cast<std::int32_t>(run)});
            position += static_cast<std::int32_t>(run);
            rest.remove_prefix(run);
        }
        if (rest.empty()) break;
    }
    state.Mask_Min_Len = position - 1;
}

bool matchMask(std::string_view maskText, std::int32_t maskLen, std::int32_t minLen,
               std::span<const MaskPart> parts, std::string_view value) {
    const auto length = static_cast<std::int64_t>(value.size());
    if (maskLen != -1 && length != maskLen) return false;
    if (length < minLen) return false;
    for (const MaskPart& part : parts) {
        if (part.start < 1 || part.length < 0) return false;
        const auto from = static_cast<std::size_t>(part.start - 1);
        const auto count = static_cast<std::size_t>(part.length);
        // A run that lies outside either text fails the match instead of reading past it.
        if (from + count > maskText.size() || from + count > value.size()) return false;
        // The runs are a few characters long: a plain loop beats a library call here.
        for (std::size_t i = from; i < from + count; ++i) {
            if (value[i] != maskText[i]) return false;
        }
    }
    return true;
}

bool MatchMask(const FilterState& state, std::string_view value) {
    return matchMask(state.Mask_Text, state.Mask_Len, state.Mask_Min_Len, state.Mask_Parts, value);
}

bool percentBeforeEnd(std::string_view mask) {
    const std::size_t percent = mask.find('%');
    return percent != std::string_view::npos && percent + 1 < mask.size();
}

}  // namespace velmora
