#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

/// Reads a whole decimal number as integer-to-text writes it: leading blanks, an optional
/// sign, digits, nothing after. Empty when the text is not such a number or overflows.
std::optional<std::int32_t> parseInt(std::string_view text);

/// As parseInt, but a bad text throws ConversionError naming it.
std::int32_t toInt(std::string_view text);

/// Integer-to-text: decimal, minus sign for negatives, no leading zeros.
std::string intToText(long long value);

/// Reads a decimal number with the given decimal separator (blanks around, optional sign,
/// optional exponent). Empty when the text is not a number.
std::optional<double> parseNumber(std::string_view text, char decimalSeparator);

/// As parseNumber, but a bad text throws ConversionError naming it.
double toNumber(std::string_view text, char decimalSeparator);

/// The general number-to-text conversion: 15 significant digits, trailing zeros dropped,
/// scientific notation for very large or very small values.
std::string formatGeneral(double value, char decimalSeparator);

/// The pattern "0.##": at least one integer digit, at most two decimals, no trailing zeros.
std::string formatTwoDecimals(double value, char decimalSeparator);

}  // namespace velmora
