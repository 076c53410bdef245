#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

/// What a template item's characters hold; the code is the entry's index in the wizard's
/// column-kind list and the number stored in template files.
enum class ItemKind : std::int32_t {
    Skip = 0,
    Date = 1,
    Time = 2,
    Duration = 3,
    In_Num = 4,
    Ext_Line = 5,
    DialledNumber = 6,
    Bill_Code = 7,
    Dir = 8,
    Cost = 9,
    Place = 10,
    Prop_1 = 11,
    Prop_2 = 12,
};

/// Kind of a dialled-number parameter, as stored in `Numb_Param::kind`.
enum class ParamKind : std::int32_t {
    Fixed = 0,      ///< "Фиксированный параметр"
    Variable = 1,   ///< "Переменный параметр"
    Telephone = 2,  ///< "Телефонный номер"
};

/// One column of the log layout: where its characters are and what they hold.
struct TemplateItem {
    std::int32_t offset = 0;     ///< first character in the record, counted from 0
    std::int32_t length = 0;     ///< number of characters
    std::int32_t kindCode = 0;   ///< raw kind code as stored; see kind()
    std::int32_t mandatory = 0;  ///< raw flag as stored; 1 drops records whose value fails

    /// The kind code as an enum (codes outside 0..12 keep their value and match no entry).
    ItemKind kind() const { return static_cast<ItemKind>(kindCode); }
    /// Whether a record whose value cannot be read is dropped (dates, times, durations).
    bool isMandatory() const { return mandatory == 1; }

    friend bool operator==(const TemplateItem&, const TemplateItem&) = default;
};

/// One variable parameter of a dialled-number item: picks a value out of the item's text and
/// puts it into a call column. The three texts are kept exactly as typed.
struct Numb_Param {
    std::int32_t kind = 0;          ///< raw parameter kind; see paramKind()
    std::int32_t targetColumn = 0;  ///< 0 Date ... 7 Dir, 8 Cost ... 11 Prop_2
    std::string offsetText{};       ///< a whole number as text
    std::string markerText{};       ///< text searched for in the item's text
    std::string valueText{};        ///< fixed value, value length or extra digit characters

    /// The kind as an enum.
    ParamKind paramKind() const { return static_cast<ParamKind>(kind); }

    friend bool operator==(const Numb_Param&, const Numb_Param&) = default;
};

/// The one parameter list of a template, shared by all its dialled-number items.
using NumbParamList = std::vector<Numb_Param>;

/// A log layout: items in record order, one format string per date, time and duration kind,
/// and one parameter list. Items of kinds 1-3 use their kind's format string and items of
/// kind 6 use the whole parameter list.
struct Template {
    std::vector<TemplateItem> items{};
    std::string dateFormat{};      ///< separator character followed by a D/M/Y pattern
    std::string timeFormat{};      ///< separator character followed by an H/N/S pattern
    std::string durationFormat{};  ///< as timeFormat; the pattern "NN:SS" means minutes first
    NumbParamList numbParams{};

    /// The format string that items of the given kind use; nullptr for kinds without one.
    const std::string* formatOf(ItemKind kind) const {
        switch (kind) {
            case ItemKind::Date:
                return &dateFormat;
            case ItemKind::Time:
                return &timeFormat;
            case ItemKind::Duration:
                return &durationFormat;
            default:
                return nullptr;
        }
    }
    /// Mutable access to the format string of kinds 1-3; nullptr for other kinds.
    std::string* formatOf(ItemKind kind) {
        return const_cast<std::string*>(std::as_const(*this).formatOf(kind));
    }

    friend bool operator==(const Template&, const Template&) = default;
};

/// The separator of a format string (its first character); none when the string is empty.
inline std::optional<char> formatSeparator(std::string_view format) {
    if (format.empty()) return std::nullopt;
    return format.front();
}

/// The pattern of a format string: everything after the separator.
inline std::string_view formatPattern(std::string_view format) {
    return format.empty() ? format : format.substr(1);
}

}  // namespace velmora
