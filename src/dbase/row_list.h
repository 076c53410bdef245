#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace velmora {

/// The visible rows of a table: record numbers (1-based) in physical order. A table with
/// every record visible is kept as a plain count, so a million rows cost nothing to list.
class RowList {
public:
    /// Records 1..count.
    static RowList all(std::uint32_t count) {
        RowList r;
        r.m_all = count;
        return r;
    }
    /// The given records, in ascending order.
    static RowList of(std::vector<std::uint32_t> records) {
        RowList r;
        r.m_isAll = false;
        r.m_records = std::move(records);
        return r;
    }

    std::size_t size() const { return m_isAll ? m_all : m_records.size(); }
    bool empty() const { return size() == 0; }
    /// The record shown in row `row` (0-based).
    std::uint32_t operator[](std::size_t row) const {
        return m_isAll ? static_cast<std::uint32_t>(row + 1) : m_records[row];
    }
    /// Adds a record after the last one.
    void push(std::uint32_t record) {
        if (m_isAll && record == m_all + 1) {
            ++m_all;
            return;
        }
        if (m_isAll) {
            m_records.reserve(m_all + 1);
            for (std::uint32_t r = 1; r <= m_all; ++r) m_records.push_back(r);
            m_isAll = false;
        }
        m_records.push_back(record);
    }

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::uint32_t;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::uint32_t;

        Iterator() = default;
        Iterator(const RowList* list, std::size_t row) : m_list(list), m_row(row) {}
        std::uint32_t operator*() const { return (*m_list)[m_row]; }
        Iterator& operator++() {
            ++m_row;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++m_row;
            return old;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_row == b.m_row; }

    private:
        const RowList* m_list = nullptr;
        std::size_t m_row = 0;
    };

    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

private:
    bool m_isAll = true;
    std::uint32_t m_all = 0;
    std::vector<std::uint32_t> m_records;
};

}  // namespace velmora
