/*
 * Keeps a set of distinct field texts: add() appends each new value to one shared byte string,
 * records its offset and length, and files its entry number in an open-addressed slot table. The
 * table doubles and is rehashed before it would pass half full, so every probe ends at a free
 * slot.
 */
#include "dbase/value_set.h"

#include <cstring>

namespace velmora {

std::size_t ValueSet::trimmedLength(const unsigned char* field, std::size_t width) {
    // Fields are mostly blanks after a short text: skip them eight at a time.
    constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
    std::size_t length = width;
    // A 20-byte field holding "101": the word steps cut 20 to 12 to 4, then the byte loop cuts 4
    // to 3.
    while (length >= 8) {
        std::uint64_t word;
        std::memcpy(&word, field + length - 8, 8);
        if (word != kBlanks) break;
        length -= 8;
    }
    while (length > 0 && field[length - 1] == ' ') --length;
    return length;
}

void ValueSet::add(std::string_view value) {
    // With 8 slots, the fifth value gives (4+1)*2 = 10 > 8, so the table grows to 16 first.
    if ((m_entries.size() + 1) * 2 > m_slots.size()) rehash(m_slots.size() * 2);
    const auto* bytes = reinterpret_cast<const unsigned char*>(value.data());
    const std::uint32_t mask = static_cast<std::uint32_t>(m_slots.size()) - 1;
    std::uint32_t slot = hash(bytes, value.size()) & mask;
    for (; m_slots[slot] != 0; slot = (slot + 1) & mask) {
        const Entry& e = m_entries[m_slots[slot] - 1];
        // A duplicate returns here, storing nothing.
        if (e.length == value.size() && equal(bytes, e.offset, value.size())) return;
    }
    m_entries.push_back(
        {static_cast<std::uint32_t>(m_values.size()), static_cast<std::uint32_t>(value.size())});
    m_values.append(value);
    // Numbered from 1, since 0 marks a free slot.
    m_slots[slot] = static_cast<std::uint32_t>(m_entries.size());
    if (value.size() > m_longest) m_longest = value.size();
}

void ValueSet::rehash(std::size_t slots) {
    m_slots.assign(slots, 0);
    const std::uint32_t mask = static_cast<std::uint32_t>(slots) - 1;
    for (std::uint32_t e = 0; e < m_entries.size(); ++e) {
        const auto* bytes =
            reinterpret_cast<const unsigned char*>(m_values.data()) + m_entries[e].offset;
        std::uint32_t slot = hash(bytes, m_entries[e].length) & mask;
        while (m_slots[slot] != 0) slot = (slot + 1) & mask;
        m_slots[slot] = e + 1;
    }
}

}  // namespace velmora
