// Filter expressions of the dBASE engine: parsed once into a tree, evaluated on record bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/dbase/dbf_header.h"
#include "platform/system_formats.h"

namespace velmora {

/// A parsed filter expression such as
/// `(City_Code >= '7095' and City_Code <= '7099') and (Keys = 'A' or Keys = 'B')`.
/// Comparisons are `field op 'literal'` with op one of = <> < > <= >=; "and" binds tighter than
/// "or" (both any case); parentheses group. A Date field compares as a date (the literal is in
/// the short date format, an empty literal means a blank date); every other field compares as
/// text with trailing blanks trimmed, byte by byte as unsigned cp1251.
class FilterExpr {
public:
    /// An empty expression: every record matches.
    FilterExpr() = default;

    /// Parses `text` against the fields of a table. Blank text gives an empty expression.
    /// A malformed text or an unknown field throws EngineError naming the text and the place.
    static FilterExpr parse(std::string_view text, const std::vector<FieldLayout>& fields,
                            const SystemFormats& formats, int currentYear);

    /// Whether the record (deletion flag first, the table's record length) passes.
    bool matches(const char* record) const;
    /// Whether the expression has no conditions (everything passes).
    bool empty() const { return m_nodes.empty(); }

    struct Node;

private:
    bool eval(std::uint32_t index, const char* record) const;

    std::vector<Node> m_nodes;
    /// Literal bytes of the comparisons, referenced by offset from the nodes.
    std::vector<char> m_literals;
};

/// The records among `candidates` (1-based numbers, in the order given) that pass `filter`
/// (none when null) and then `rowFilter` (none when empty), in one pass. `recordAt` gives the
/// bytes of a record.
std::vector<std::uint32_t> visibleRecords(
    const FilterExpr* filter, const std::function<bool(std::uint32_t)>& rowFilter,
    const std::vector<std::uint32_t>& candidates,
    const std::function<const char*(std::uint32_t)>& recordAt);

/// As above over records 1..recordCount.
std::vector<std::uint32_t> visibleRecords(
    const FilterExpr* filter, const std::function<bool(std::uint32_t)>& rowFilter,
    std::uint32_t recordCount, const std::function<const char*(std::uint32_t)>& recordAt);

}  // namespace velmora
