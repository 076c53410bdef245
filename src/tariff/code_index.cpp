/*
 * Builds a trie of phone codes whose nodes sit in one vector and link by index, with kNone for no
 * link; find walks a number down it and keeps the deepest code passed. longestCodeByScan is the
 * linear rule the trie must match.
 */
#include "tariff/code_index.h"

namespace velmora {
namespace {

bool isDigit(char byte) { return byte >= '0' && byte <= '9'; }

}  // namespace

CodeIndex::CodeIndex(const std::vector<TnCodes>& codes) : m_nodes(1) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::string& code = codes[i].code;
        if (code.empty()) continue;
        std::uint32_t node = 0;
        for (const char byte : code) {
            std::uint32_t next = child(m_nodes[node], byte);
            if (next == kNone) next = addChild(node, byte);
            node = next;
        }
        // Only the first position keeps a repeated code, as the scan keeps the earliest of equal
        // lengths.
        if (m_nodes[node].entry == kNone) m_nodes[node].entry = static_cast<std::uint32_t>(i);
    }
}

std::uint32_t CodeIndex::child(const Node& node, char byte) const {
    if (isDigit(byte)) return node.digits[static_cast<std::size_t>(byte - '0')];
    for (std::uint32_t e = node.others; e != kNone; e = m_edges[e].next) {
        if (m_edges[e].byte == byte) return m_edges[e].child;
    }
    return kNone;
}

std::uint32_t CodeIndex::addChild(std::uint32_t node, char byte) {
    const auto added = static_cast<std::uint32_t>(m_nodes.size());
    // The parent is fetched after emplace_back, because growing the vector can move every node and
    // an earlier reference would dangle.
    m_nodes.emplace_back();
    Node& parent = m_nodes[node];
    if (isDigit(byte)) {
        parent.digits[static_cast<std::size_t>(byte - '0')] = added;
    } else {
        m_edges.push_back({byte, added, parent.others});
        parent.others = static_cast<std::uint32_t>(m_edges.size() - 1);
    }
    return added;
}

std::optional<std::size_t> CodeIndex::find(std::string_view number) const {
    std::uint32_t best = kNone;
    std::uint32_t node = 0;
    for (const char byte : number) {
        node = child(m_nodes[node], byte);
        if (node == kNone) break;
        // Deeper entries override shallower: for codes "7" and "7495", number "74951" ends with
        // the "7495" entry.
        if (m_nodes[node].entry != kNone) best = m_nodes[node].entry;
    }
    if (best == kNone) return std::nullopt;
    return best;
}

std::optional<std::size_t> longestCodeByScan(const std::vector<TnCodes>& codes,
                                             std::string_view number) {
    std::optional<std::size_t> best;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::string& code = codes[i].code;
        // Strictly longer only, so an empty code never matches and a later equal code never
        // displaces the first.
        if (code.size() > bestLength && number.starts_with(code)) {
            best = i;
            bestLength = code.size();
        }
    }
    return best;
}

}  // namespace velmora
