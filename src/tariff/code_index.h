#pragma once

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
    // First-child / next-sibling nodes: a code's digits fan out ten ways at most, so a walk
    // along the siblings is as quick as a table and keeps the trie small.
    struct Node {
        std::uint32_t firstChild = kNone;
        std::uint32_t nextSibling = kNone;
        std::uint32_t entry = kNone;  ///< the cache position of the code ending here
        char byte = 0;
    };

    std::uint32_t child(std::uint32_t node, char byte) const;

    std::vector<Node> m_nodes;
};

/// The rule itself, by one pass over the cache: the entry whose non-empty code `number`
/// begins with and is strictly longer than every earlier such entry's.
std::optional<std::size_t> longestCodeByScan(const std::vector<TnCodes>& codes,
                                             std::string_view number);

}  // namespace velmora
