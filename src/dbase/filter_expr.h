// Filter expressions of the dBASE engine: parsed once into a tree, evaluated on record bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dbase/dbf_header.h"
#include "dbase/value_set.h"
#include "platform/system_formats.h"

namespace velmora {

/// A parsed filter expression such as
/// `((In_Num='101')or(In_Num='105'))and(Date>='01.02.2003')`.
///
/// A comparison is `field op 'value'` with op one of = <> < > <= >=; a quote inside the value
/// is doubled. "and" binds tighter than "or" (both in any letter case), parentheses group, and
/// empty parentheses "()" match no record (the list form with no values). Blanks between the
/// parts are allowed. A Date field compares as a date: the value is read in the short date
/// format, and an empty value stands for a blank date, which lies before every date. Every
/// other field compares as text: the field's bytes and the value, both without trailing
/// blanks, byte by byte as unsigned cp1251, so "10" lies before "9" and an empty value
/// equals a blank field.
class FilterExpr {
public:
    /// An empty expression: every record matches.
    FilterExpr() = default;

    /// Parses `text` (cp1251) against the fields of a table. A blank text gives an empty
    /// expression. A malformed text, an unknown field or a value of a Date field that is not
    /// a date throws EngineError naming the text and the place of the fault.
    static FilterExpr parse(std::string_view text, const std::vector<FieldLayout>& fields,
                            const SystemFormats& formats, int currentYear);

    /// Whether a record (its bytes, deletion flag first) passes.
    bool matches(const char* record) const;
    /// Whether the expression has no conditions, so that every record passes.
    bool empty() const { return m_entry == kAccept; }

    /// `In`: the field is one of the values of a set, which an "or" of at least
    /// kSetMinimum equalities on one field is compiled into.
    enum class Op : std::uint8_t {
        Equal,
        NotEqual,
        Less,
        LessOrEqual,
        Greater,
        GreaterOrEqual,
        In
    };
    static constexpr std::size_t kSetMinimum = 4;

    /// One comparison of the compiled expression. After it, evaluation goes on at the test
    /// numbered `onTrue` or `onFalse`, or ends at kAccept or kReject.
    struct Test {
        std::uint32_t offset = 0;
        std::uint32_t width = 0;
        Op op = Op::Equal;
        /// The value's place in m_values (a Date value is held as its stored form YYYYMMDD);
        /// for `In`, the set's number in m_sets.
        std::uint32_t valueOffset = 0;
        std::uint32_t valueLength = 0;
        std::int32_t onTrue = 0;
        std::int32_t onFalse = 0;
    };

    static constexpr std::int32_t kAccept = -1;
    static constexpr std::int32_t kReject = -2;

private:
    bool passes(const Test& test, const char* record) const;

    /// "and" and "or" are compiled into jumps between the comparisons, so a record is tested
    /// by a flat loop with the short-circuit of both words.
    std::vector<Test> m_tests;
    std::string m_values;
    std::vector<ValueSet> m_sets;
    std::int32_t m_entry = kAccept;
};

/// The numbers (from 1) of the records among 1..recordCount that pass `filter` (none when
/// null) and then `rowFilter`, in record order, in one pass. `rowFilter` is asked only about
/// records that passed the expression. `recordAt` gives a record's bytes; a record for which
/// it gives null is left out (a table that hides deleted rows says so). Both are called
/// directly, so that the loop over a million records makes no indirect call of its own.
template <typename RecordAt, typename RowFilter>
std::vector<std::uint32_t> selectRecords(const FilterExpr* filter, std::uint32_t recordCount,
                                         RecordAt&& recordAt, RowFilter&& rowFilter) {
    if (filter != nullptr && filter->empty()) filter = nullptr;
    std::vector<std::uint32_t> visible;
    for (std::uint64_t n = 1; n <= recordCount; ++n) {
        const auto number = static_cast<std::uint32_t>(n);
        const char* record = recordAt(number);
        if (record == nullptr) continue;
        if (filter != nullptr && !filter->matches(record)) continue;
        if (!rowFilter(number)) continue;
        visible.push_back(number);
    }
    return visible;
}

/// selectRecords with `rowFilter` empty for none.
std::vector<std::uint32_t> visibleRecords(
    const FilterExpr* filter, const std::function<bool(std::uint32_t)>& rowFilter,
    std::uint32_t recordCount, const std::function<const char*(std::uint32_t)>& recordAt);

}  // namespace velmora
