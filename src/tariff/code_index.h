#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "tariff/phone_codes.h"

namespace velmora {

/// The longest telephone code a number begins with, found without scanning the cache: a trie
/// of the codes built once per pricing run. Gives exactly what longestCodeByScan() gives.
class CodeIndex {
public:
    /// Indexes the codes of `codes` by their position; empty codes are left out.
    explicit CodeIndex(const std::vector<TnCodes>& codes);

    /// The position in the cache of the longest code that `number` begins with; among equal
    /// codes the earliest. Empty when no code matches.
    std::optional<std::size_t> find(std::string_view number) const;

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;
    // Codes are digits: a node finds a digit's child at once, any other byte along a short
    // list of its own.
    struct Node {
        std::array<std::uint32_t, 10> digits;
        std::uint32_t others = kNone;  ///< first edge of a non-digit byte
        std::uint32_t entry = kNone;   ///< the cache position of the code ending here
        Node() { digits.fill(kNone); }
    };
    struct Edge {
        char byte;
        std::uint32_t child;
        std::uint32_t next;
    };

    std::uint32_t child(const Node& node, char byte) const;
    std::uint32_t addChild(std::uint32_t node, char byte);

    std::vector<Node> m_nodes;
    std::vector<Edge> m_edges;
};

/// The rule itself, by one pass over the cache: the entry whose non-empty code `number`
/// begins with and is strictly longer than every earlier such entry's.
std::optional<std::size_t> longestCodeByScan(const std::vector<TnCodes>& codes,
                                             std::string_view number);

}  // namespace velmora
