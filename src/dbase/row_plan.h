#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "dbase/dbf_header.h"
#include "platform/date_time.h"

namespace velmora {

/// Which fields the rows of a run of appends fill, worked out once for the run, so that each
/// row is written straight into its record in one pass: field after field in record order,
/// each with its padding, the bytes no value fills blanked on the way. Made by
/// Table::rowPlan() for one open table, used by Table::appendRow().
class RowPlan {
public:
    /// Values given as texts.
    std::size_t textCount() const { return m_textCount; }
    /// Values given as dates.
    std::size_t dateCount() const { return m_dateCount; }

    /// Writes every byte of a record: the same bytes as a blank record given each text by
    /// dbf::putText and each date by dbf::putDate (an empty text leaves its field blank), and
    /// the same errors. `texts` and `dates` hold textCount() and dateCount() values.
    void fill(char* record, const std::string_view* texts, const std::optional<Date>* dates) const;

private:
    friend class Table;

    /// Character and 8-byte Date fields take the fast ways; the others go through dbf::putText
    /// and dbf::putDate.
    enum class Kind : std::uint8_t { Blank, Character, OtherText, Date, OtherDate };
    /// A run of the record's bytes: a field that takes a value, or bytes left blank.
    struct Piece {
        std::uint32_t offset;
        std::uint32_t width;
        Kind kind;
        /// The value's place among the texts or dates; the field for the slow paths.
        std::uint32_t value;
        std::uint32_t field;
    };

    /// Fields by number as the table lays them out; `textFields` and `dateFields` already
    /// checked to be among them, none twice.
    RowPlan(const std::vector<FieldLayout>& layout, std::size_t recordLength,
            std::span<const int> textFields, std::span<const int> dateFields, std::uint64_t table);

    void fillDate(const Piece& piece, char* record, const std::optional<Date>& date) const;

    std::vector<FieldLayout> m_layout;
    std::vector<Piece> m_pieces;
    std::size_t m_recordLength;
    std::size_t m_textCount;
    std::size_t m_dateCount;
    /// The open table the plan was made for (Table's own numbering of its openings).
    std::uint64_t m_table;
    /// Rows of a log mostly share the date of the row before: its bytes are kept.
    mutable std::optional<Date> m_lastDate;
    mutable char m_lastDateBytes[8] = {};
};

}  // namespace velmora
