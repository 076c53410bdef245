/*
 * Numbers distinct texts in the order first met and sorts them by bytes. add hashes a text and
 * probes linearly from its home slot. Each slot packs the hash in the high half and the number
 * plus one in the low half, so 0 marks a free slot. Text bytes are appended to one buffer, and
 * m_starts records where each text ends. grow doubles the slot table once it is more than half
 * full, placing entries again by their stored hash without reading any text. sortedIds compares
 * 16-byte prefixes packed into integers and falls back to the full texts only when those prefixes
 * tie.
 */
#include "output/distinct_texts.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace velmora {
namespace {

// Eight bytes at a time, each word mixed in with a multiply; the finish spreads every byte
// over the bits the table uses.
std::uint32_t hashOf(std::string_view text) {
    // Mixing in the length separates texts that differ only by trailing zero bytes, which the
    // zero-padded tail below cannot tell apart.
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ text.size();
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        h = (h ^ word) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    std::uint64_t tail = 0;
    // Copies the last 0 to 7 bytes into a zeroed word.
    std::memcpy(&tail, text.data() + i, text.size() - i);
    h = (h ^ tail) * 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    // The table indexes with the low bits of the returned value, so the high half of the mixed
    // word is what spreads every byte over them.
    return static_cast<std::uint32_t>(h >> 32);
}

// Eight bytes of a text from `from` as a number that orders as the bytes do.
std::uint64_t wordAt(std::string_view text, std::size_t from) {
    // Bytes are packed most significant first, and positions past the end are 0, so comparing the
    // numbers compares the bytes. "ab" and "ab" followed by a zero byte give equal numbers; the
    // full comparison in sortedIds settles such ties.
    std::uint64_t word = 0;
    for (std::size_t i = from; i < from + 8; ++i) {
        word <<= 8;
        if (i < text.size()) word |= static_cast<unsigned char>(text[i]);
    }
    return word;
}

/// A text's place in the sort: its first sixteen bytes, which decide most comparisons.
struct SortKey {
    std::uint64_t head;
    std::uint64_t next;
    std::uint32_t id;
};

}  // namespace

std::uint32_t DistinctTexts::add(std::string_view text) {
    const std::uint32_t hash = hashOf(text);
    const std::uint64_t tag = std::uint64_t{hash} << 32;
    // The mask works only because the slot count is a power of two: it starts at 64 and only ever
    // doubles.
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t entry = m_slots[slot];
        if (entry == 0) {
            const auto id = static_cast<std::uint32_t>(size());
            // The number is stored plus one, so text 0 does not read as a free slot.
            m_slots[slot] = tag | (id + 1);
            m_bytes.append(text);
            m_starts.push_back(m_bytes.size());
            // Growing right after an insert keeps the table at most half full, so the probe loop
            // always reaches a free slot.
            if (size() * 2 > m_slots.size()) grow();
            return id;
        }
        const auto id = static_cast<std::uint32_t>(entry) - 1;
        // Comparing the hash tags first avoids reading the text for most slots that belong to
        // other texts.
        if ((entry & ~0xffffffffull) == tag && this->text(id) == text) return id;
    }
}

void DistinctTexts::prefetch(std::string_view text) const {
    __builtin_prefetch(&m_slots[hashOf(text) & (m_slots.size() - 1)]);
}

void DistinctTexts::grow() {
    std::vector<std::uint64_t> slots(m_slots.size() * 2);
    const std::size_t mask = slots.size() - 1;
    for (const std::uint64_t entry : m_slots) {
        if (entry == 0) continue;
        // The stored hash gives the new home slot directly.
        std::size_t slot = (entry >> 32) & mask;
        while (slots[slot] != 0) slot = (slot + 1) & mask;
        slots[slot] = entry;
    }
    m_slots = std::move(slots);
}

std::vector<std::uint32_t> DistinctTexts::sortedIds() const {
    std::vector<SortKey> keyed(size());
    for (std::uint32_t id = 0; id < keyed.size(); ++id) {
        const std::string_view t = text(id);
        keyed[id] = {wordAt(t, 0), wordAt(t, 8), id};
    }
    std::sort(keyed.begin(), keyed.end(), [this](const SortKey& a, const SortKey& b) {
        if (a.head != b.head) return a.head < b.head;
        if (a.next != b.next) return a.next < b.next;
        // Only texts whose first sixteen bytes agree reach the full byte comparison.
        return text(a.id) < text(b.id);
    });
    std::vector<std::uint32_t> ids(keyed.size());
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = keyed[i].id;
    return ids;
}

}  // namespace velmora
