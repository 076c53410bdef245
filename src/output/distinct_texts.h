#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

/// The distinct texts met in a walk, numbered from 0 in the order first met. Each is kept once
/// in one buffer and found through an open-addressing table, so a million distinct texts cost
/// a few large allocations rather than a million small ones.
class DistinctTexts {
public:
    /// The number of `text`, which is added when it has not been met.
    std::uint32_t add(std::string_view text);
    /// Asks the processor to fetch where `text` would be looked up: a walk over many distinct
    /// texts calls it some texts ahead of add.
    void prefetch(std::string_view text) const;
    /// The text numbered `id` (valid until the next add).
    std::string_view text(std::uint32_t id) const {
        return std::string_view(m_bytes).substr(m_starts[id], m_starts[id + 1] - m_starts[id]);
    }
    /// How many distinct texts were met.
    std::size_t size() const { return m_starts.size() - 1; }
    /// The numbers of the texts in byte order of the texts.
    std::vector<std::uint32_t> sortedIds() const;

private:
    void grow();

    std::string m_bytes;
    std::vector<std::size_t> m_starts{0};
    /// Per slot: the text's hash in the high half, its number + 1 in the low half; 0 when
    /// free. Kept at most half full.
    std::vector<std::uint64_t> m_slots = std::vector<std::uint64_t>(64);
};

}  // namespace velmora
