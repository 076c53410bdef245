#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

/// A set of texts that a field is tested against in one step, as a filter's list of values
/// on one column is: the field's bytes without their trailing blanks are hashed once and
/// compared with at most the few values that share their slot. Values are kept without
/// trailing blanks, so that a field equals a value exactly when "field = 'value'" holds.
class ValueSet {
public:
    /// Adds a value (trailing blanks already cut); a value added twice counts once.
    void add(std::string_view value);

    /// Whether the field's bytes, without their trailing blanks, are one of the values.
    bool containsField(const unsigned char* field, std::size_t width) const {
        const std::size_t length = trimmedLength(field, width);
        if (length > m_longest) return false;
        const std::uint32_t mask = static_cast<std::uint32_t>(m_slots.size()) - 1;
        for (std::uint32_t slot = hash(field, length) & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t entry = m_slots[slot];
            if (entry == 0) return false;
            const Entry& e = m_entries[entry - 1];
            if (e.length == length && equal(field, e.offset, length)) return true;
        }
    }

    std::size_t size() const { return m_entries.size(); }

    /// The length of a field's bytes without the blanks at their end.
    static std::size_t trimmedLength(const unsigned char* field, std::size_t width);

private:
    struct Entry {
        std::uint32_t offset;
        std::uint32_t length;
    };

    static std::uint32_t hash(const unsigned char* bytes, std::size_t length) {
        std::uint32_t h = 2166136261u;  // FNV-1a
        for (std::size_t i = 0; i < length; ++i) h = (h ^ bytes[i]) * 16777619u;
        return h;
    }
    bool equal(const unsigned char* field, std::uint32_t offset, std::size_t length) const {
        const auto* value = reinterpret_cast<const unsigned char*>(m_values.data()) + offset;
        for (std::size_t i = 0; i < length; ++i) {
            if (field[i] != value[i]) return false;
        }
        return true;
    }
    void rehash(std::size_t slots);

    std::string m_values;
    std::vector<Entry> m_entries;
    /// Open addressing: an entry's number from 1, or 0 for a free slot; a power of two in
    /// size, never more than half full.
    std::vector<std::uint32_t> m_slots = std::vector<std::uint32_t>(8, 0);
    std::size_t m_longest = 0;
};

}  // namespace velmora
