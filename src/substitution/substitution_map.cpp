/*
 * Indexes the rows once by key and by value so each lookup is a single hash find; the transparent
 * hash lets string_view arguments be looked up without building a string.
 */
#include "substitution/substitution_map.h"

namespace velmora {

SubstitutionMap::SubstitutionMap(std::vector<KeyValue> rows) : m_rows(std::move(rows)) {
    m_byKey.reserve(m_rows.size());
    m_firstByName.reserve(m_rows.size());
    m_lastByName.reserve(m_rows.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // try_emplace keeps the first row for a repeated text, insert_or_assign the last: rows
        // (1,A),(2,A) give firstKeyOf("A") "1" and lastKeyOf("A") "2".
        m_byKey.try_emplace(m_rows[i].key, i);
        m_firstByName.try_emplace(m_rows[i].value, i);
        m_lastByName.insert_or_assign(m_rows[i].value, i);
    }
}

const std::string* SubstitutionMap::valueOf(std::string_view key) const {
    const auto it = m_byKey.find(key);
    return it == m_byKey.end() ? nullptr : &m_rows[it->second].value;
}

std::optional<std::string> SubstitutionMap::firstKeyOf(std::string_view name) const {
    const auto it = m_firstByName.find(name);
    if (it == m_firstByName.end()) return std::nullopt;
    return m_rows[it->second].key;
}

std::optional<std::string> SubstitutionMap::lastKeyOf(std::string_view name) const {
    const auto it = m_lastByName.find(name);
    if (it == m_lastByName.end()) return std::nullopt;
    return m_rows[it->second].key;
}

}  // namespace velmora
