#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora {

/// One row of a substitution table: the stored text and the name shown for it (cp1251).
struct KeyValue {
    std::string key;
    std::string value;
    friend bool operator==(const KeyValue&, const KeyValue&) = default;
};

/// The rows of a substitution table in record order, with lookups built once: the grid and
/// the filters ask per row, so no lookup scans the rows.
class SubstitutionMap {
public:
    SubstitutionMap() = default;
    explicit SubstitutionMap(std::vector<KeyValue> rows);

    const std::vector<KeyValue>& rows() const { return m_rows; }
    bool empty() const { return m_rows.empty(); }

    /// The value of the first row (in record order) whose key equals `key`; null when none.
    const std::string* valueOf(std::string_view key) const;
    /// The key of the first row whose value equals `name`.
    std::optional<std::string> firstKeyOf(std::string_view name) const;
    /// The key of the last row whose value equals `name`.
    std::optional<std::string> lastKeyOf(std::string_view name) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    using Index = std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>>;

    std::vector<KeyValue> m_rows;
    Index m_byKey;        ///< key -> first row
    Index m_firstByName;  ///< value -> first row
    Index m_lastByName;   ///< value -> last row
};

}  // namespace velmora
