#pragma once

#include <span>
#include <string>
#include <string_view>

namespace velmora {

/// A value as it stands between the quotes of an expression: every single quote doubled, so
/// that the engine reads back exactly the value (cp1251).
std::string quoteFilterValue(std::string_view value);

/// The range form of a column: "(F>='low')and(F<='high')" for the column's field F.
std::string rangeExpression(int column, std::string_view low, std::string_view high);

/// The list form of a column: "((F='v1')or(F='v2')...)". An empty list gives "()", which
/// matches no call; the list dialog refuses such a list before it gets here.
std::string listExpression(int column, std::span<const std::string> values);

}  // namespace velmora
