#pragma once

#include <optional>
#include <string_view>

#include "platform/numbers.h"

namespace velmora {

/// A call's cost as the report and the summary count it: the Cost text read as a number with
/// the decimal separator. Empty when it is not a number (a blank one included); such a cost
/// adds nothing to a total.
inline std::optional<double> callCost(std::string_view text, char decimalSeparator) {
    return parseNumber(text, decimalSeparator);
}

}  // namespace velmora
