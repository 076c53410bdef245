#include "dbase/mdx_memory_run.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace velmora::mdx {
namespace {

constexpr std::size_t kFirstSlots = 1024;

std::uint64_t word(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// Keys are read a word at a time, the last word overlapping the one before when the length is
// not a multiple of eight, so that no copy of a length known only at run time is needed.
std::uint64_t hashKey(const char* p, std::size_t n) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    const auto mix = [&h](std::uint64_t w) {
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    };
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8) mix(word(p + i));
        mix(word(p + n - 8));
    } else {
        std::uint64_t w = 0;
        for (std::size_t i = 0; i < n; ++i) w = w << 8 | static_cast<std::uint8_t>(p[i]);
        mix(w);
    }
    // The slots are chosen by the upper bits, which a last multiplication mixes best.
    return h * 0xC4CEB9FE1A85EC53ull;
}

bool sameKey(const char* a, const char* b, std::size_t n) {
    if (n < 8) return std::memcmp(a, b, n) == 0;
    std::uint64_t differ = 0;
    for (std::size_t i = 0; i + 8 < n; i += 8) differ |= word(a + i) ^ word(b + i);
    return (differ | (word(a + n - 8) ^ word(b + n - 8))) == 0;
}

// A distinct key and the number that orders it among the others by its first eight bytes.
struct Ranked {
    std::uint64_t prefix;
    std::uint32_t id;
};

// The first eight bytes of a key as a number that orders as the bytes do.
std::uint64_t prefixOf(const char* key, std::size_t length) {
    std::uint64_t p = 0;
    for (std::size_t i = 0; i < 8; ++i)
        p = p << 8 | (i < length ? static_cast<std::uint8_t>(key[i]) : 0u);
    return p;
}

// Sorts by prefix: a few keys by comparing, many a byte at a time from the last, skipping the
// bytes every key shares.
void sortByPrefix(std::vector<Ranked>& ranked) {
    constexpr std::size_t kRadixFrom = 4096;
    if (ranked.size() < kRadixFrom) {
        std::sort(ranked.begin(), ranked.end(),
                  [](const Ranked& a, const Ranked& b) { return a.prefix < b.prefix; });
        return;
    }
    std::vector<Ranked> other(ranked.size());
    for (int shift = 0; shift < 64; shift += 8) {
        std::array<std::size_t, 256> at{};
        for (const Ranked& r : ranked) ++at[r.prefix >> shift & 0xFF];
        if (at[ranked.front().prefix >> shift & 0xFF] == ranked.size()) continue;
        std::size_t start = 0;
        for (std::size_t& n : at) start += std::exchange(n, start);
        for (const Ranked& r : ranked) other[at[r.prefix >> shift & 0xFF]++] = r;
        ranked.swap(other);
    }
}

}  // namespace

MemoryRun::MemoryRun(std::size_t keyLength) : m_keyLength(keyLength) {}

void MemoryRun::reserve(std::size_t entries) {
    m_ids.reserve(entries);
    m_records.reserve(entries);
}

std::size_t MemoryRun::bytes() const {
    // Entries: key number and record, and the record again in the sorted copy. Keys: the key,
    // its count, two slots, and while sorting its place, its prefix (twice, for many keys) and
    // its next record.
    return m_records.size() * 12 + m_counts.size() * (m_keyLength + 60);
}

void MemoryRun::add(std::string_view key, std::uint32_t recno) {
    m_ids.push_back(idOf(key));
    m_records.push_back(recno);
}

std::uint32_t MemoryRun::idOf(std::string_view key) {
    // Calls from one extension often follow one another.
    if (m_lastId < m_counts.size() &&
        sameKey(m_keys.data() + std::size_t{m_lastId} * m_keyLength, key.data(), m_keyLength)) {
        ++m_counts[m_lastId];
        return m_lastId;
    }
    if (m_slots.empty()) {
        m_slots.assign(kFirstSlots, 0);
        m_slotShift = 64 - std::countr_zero(kFirstSlots);
    }
    const std::size_t mask = m_slots.size() - 1;
    // A slot keeps the upper half of its key's hash beside the key's number, so that a probe
    // of another key rarely needs to read the key itself, and the table grows without reading
    // the keys again: the upper bits of the hash choose the first slot tried.
    const std::uint64_t tag = hashKey(key.data(), m_keyLength) & ~std::uint64_t{0xFFFFFFFF};
    for (std::size_t s = tag >> m_slotShift;; s = (s + 1) & mask) {
        const std::uint64_t slot = m_slots[s];
        if (slot == 0) {
            const auto id = static_cast<std::uint32_t>(m_counts.size());
            m_keys.append(key.data(), m_keyLength);
            m_counts.push_back(1);
            m_slots[s] = tag | (id + 1);
            if (m_counts.size() * 2 > m_slots.size()) grow();
            m_lastId = id;
            return id;
        }
        if ((slot & ~std::uint64_t{0xFFFFFFFF}) != tag) continue;
        const auto id = static_cast<std::uint32_t>(slot) - 1;
        if (sameKey(m_keys.data() + std::size_t{id} * m_keyLength, key.data(), m_keyLength)) {
            ++m_counts[id];
            m_lastId = id;
            return id;
        }
    }
}

void MemoryRun::grow() {
    std::vector<std::uint64_t> old(m_slots.size() * 2, 0);
    old.swap(m_slots);
    --m_slotShift;
    const std::size_t mask = m_slots.size() - 1;
    for (const std::uint64_t slot : old) {
        if (slot == 0) continue;
        std::size_t s = slot >> m_slotShift;
        while (m_slots[s] != 0) s = (s + 1) & mask;
        m_slots[s] = slot;
    }
}

void MemoryRun::truncate(std::uint32_t count) {
    while (!m_records.empty() && m_records.back() > count) {
        --m_counts[m_ids.back()];
        m_ids.pop_back();
        m_records.pop_back();
    }
}

void MemoryRun::clear() {
    m_keys.clear();
    m_counts.clear();
    m_lastId = UINT32_MAX;
    std::fill(m_slots.begin(), m_slots.end(), 0);
    m_ids.clear();
    m_records.clear();
    m_order.clear();
    m_sortedRecords.clear();
}

EntrySource& MemoryRun::sorted() {
    // The distinct keys in order, mostly told apart by their first eight bytes.
    std::vector<Ranked> ranked;
    ranked.reserve(m_counts.size());
    for (std::uint32_t id = 0; id < m_counts.size(); ++id)
        ranked.push_back({prefixOf(m_keys.data() + id * m_keyLength, m_keyLength), id});
    sortByPrefix(ranked);
    // Keys that share their first eight bytes are ordered by the rest.
    const std::size_t rest = m_keyLength > 8 ? m_keyLength - 8 : 0;
    if (rest > 0) {
        const auto restOf = [&](const Ranked& r) { return m_keys.data() + r.id * m_keyLength + 8; };
        for (auto run = ranked.begin(); run != ranked.end();) {
            const auto end = std::find_if(run + 1, ranked.end(),
                                          [&](const Ranked& r) { return r.prefix != run->prefix; });
            if (end - run > 1) {
                std::sort(run, end, [&](const Ranked& a, const Ranked& b) {
                    return std::memcmp(restOf(a), restOf(b), rest) < 0;
                });
            }
            run = end;
        }
    }
    m_order.resize(ranked.size());
    for (std::size_t r = 0; r < ranked.size(); ++r) m_order[r] = ranked[r].id;
    ranked = {};

    // A stable counting sort: each key's records stay in the order they came, ascending.
    std::vector<std::uint32_t> next(m_counts.size());
    std::uint32_t at = 0;
    for (const std::uint32_t id : m_order) {
        next[id] = at;
        at += m_counts[id];
    }
    m_sortedRecords.resize(m_records.size());
    for (std::size_t e = 0; e < m_records.size(); ++e)
        m_sortedRecords[next[m_ids[e]]++] = m_records[e];
    m_sorted.m_rank = 0;
    m_sorted.m_start = 0;
    return m_sorted;
}

bool MemoryRun::Sorted::next() {
    while (m_rank < m_run.m_order.size()) {
        const std::uint32_t id = m_run.m_order[m_rank++];
        const std::uint32_t count = m_run.m_counts[id];
        if (count == 0) continue;  // every record of the key was cut off
        m_key = m_run.keyAt(id);
        m_records = {m_run.m_sortedRecords.data() + m_start, count};
        m_start += count;
        return true;
    }
    return false;
}

}  // namespace velmora::mdx
