#include "tariff/code_index.h"

namespace velmora {

CodeIndex::CodeIndex(const std::vector<TnCodes>& codes) : m_nodes(1) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::string& code = codes[i].code;
        if (code.empty()) continue;
        std::uint32_t node = 0;
        for (const char byte : code) {
            std::uint32_t next = child(node, byte);
            if (next == kNone) {
                next = static_cast<std::uint32_t>(m_nodes.size());
                Node added;
                added.byte = byte;
                added.nextSibling = m_nodes[node].firstChild;
                m_nodes.push_back(added);
                m_nodes[node].firstChild = next;
            }
            node = next;
        }
        if (m_nodes[node].entry == kNone) m_nodes[node].entry = static_cast<std::uint32_t>(i);
    }
}

std::uint32_t CodeIndex::child(std::uint32_t node, char byte) const {
    std::uint32_t c = m_nodes[node].firstChild;
    while (c != kNone && m_nodes[c].byte != byte) c = m_nodes[c].nextSibling;
    return c;
}

std::optional<std::size_t> CodeIndex::find(std::string_view number) const {
    std::uint32_t best = kNone;
    std::uint32_t node = 0;
    for (const char byte : number) {
        node = child(node, byte);
        if (node == kNone) break;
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
        if (code.size() > bestLength && number.starts_with(code)) {
            best = i;
            bestLength = code.size();
        }
    }
    return best;
}

}  // namespace velmora
