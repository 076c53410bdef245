/*
 * Builds the engine's filter expressions for one column. quoteFilterValue doubles each single
 * quote, and rangeExpression and listExpression wrap each quoted value in a comparison against the
 * field name that filterColumnName gives for the column.
 */
#include "filter/column_expression.h"

#include "filter/filter_state.h"

namespace velmora {

std::string quoteFilterValue(std::string_view value) {
    std::string quoted;
    quoted.reserve(value.size());
    for (const char c : value) {
        quoted += c;
        // Example: O'Neil becomes O''Neil, so a quote inside the value cannot end the literal.
        if (c == '\'') quoted += '\'';
    }
    return quoted;
}

std::string rangeExpression(int column, std::string_view low, std::string_view high) {
    const std::string_view field = filterColumnName(column);
    std::string e = "(";
    e.append(field).append(">='").append(quoteFilterValue(low)).append("')and(");
    e.append(field).append("<='").append(quoteFilterValue(high)).append("')");
    return e;
}

std::string listExpression(int column, std::span<const std::string> values) {
    const std::string_view field = filterColumnName(column);
    std::string e = "(";
    for (std::size_t i = 0; i < values.size(); ++i) {
        // "or" goes only between terms, so two values give "((F='a')or(F='b'))" and one value
        // gives "((F='a'))".
        if (i > 0) e += "or";
        e.append("(").append(field).append("='").append(quoteFilterValue(values[i])).append("')");
    }
    e += ")";
    return e;
}

}  // namespace velmora
