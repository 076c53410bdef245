#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "import/call_columns.h"
#include "platform/system_formats.h"
#include "substitution/substitution_map.h"

namespace velmora {

/// The three binding slots: In_Num, Ext_Line, Phone_Num.
inline constexpr int kSlotCount = 3;

/// A binding slot's fixed description.
struct BindingSlotInfo {
    /// The slot's item in the binding dialog, and the title of both its grid columns (UTF-8).
    std::string_view caption;
    /// The call column whose text is looked up.
    std::string_view sourceColumn;
    /// The computed column that shows the substituted text.
    std::string_view substitutedColumn;
    /// Width (and minimum width) of the substituted grid column while it is shown: its
    /// source column's.
    int width;
};

/// The slots in slot order, one per substituted column of the call table's schema.
inline constexpr std::array<BindingSlotInfo, kSlotCount> kBindingSlotInfo = [] {
    std::array<BindingSlotInfo, kSlotCount> infos{};
    std::size_t slot = 0;
    for (const CallColumnDef& substituted : kCallColumns) {
        if (substituted.substitutes.empty()) continue;
        for (const CallColumnDef& source : kCallColumns) {
            if (source.name != substituted.substitutes) continue;
            infos.at(slot++) = {source.grid.title, source.name, substituted.name,
                                source.grid.width};
        }
    }
    return infos;
}();

/// Substituted texts are cut to this many characters.
inline constexpr std::size_t kSubstitutedWidth = 20;

/// How the grid lays out a slot's source column and its substituted column.
struct SlotColumns {
    bool sourceVisible = true;
    bool substitutedVisible = false;
    /// Width and minimum width of the substituted column: the slot's width while shown, else 0.
    int substitutedWidth = 0;
    friend bool operator==(const SlotColumns&, const SlotColumns&) = default;
};

/// The bindings of the running program: for each slot whether it is bound, the path of its
/// substitution table and that table's rows with their lookups, read once when bound.
/// Bindings belong to the program, not to a call database: opening and closing databases
/// leaves them as they are. Slots are numbered 0 to 2 in the order of kBindingSlotInfo; another
/// number throws std::out_of_range.
class BindingSlots {
public:
    /// Reads the table at `path` through its fields Keys and Values and binds the slot to it,
    /// replacing an earlier binding of the slot. When the table cannot be read, EngineError
    /// says why and the slot stays exactly as it was.
    void bind(int slot, const std::string& path, const SystemFormats& formats = {});
    /// Unbinds the slot and forgets its table.
    void unbind(int slot);

    bool isBound(int slot) const;
    /// Whether any slot is bound ("Отменить привязку..." is enabled).
    bool anyBound() const;
    /// The bound slots in slot order (the unbind dialog lists their captions).
    std::vector<int> boundSlots() const;
    /// The path of the slot's table; empty while unbound.
    const std::string& path(int slot) const;
    /// The slot table's rows and lookups; empty while unbound.
    const SubstitutionMap& map(int slot) const;

    /// What the substituted column shows for a row whose source column holds `source`
    /// (trailing blanks aside): the
    /// value of the first row (in record order) whose key equals it, cut to 20 characters;
    /// blank when none matches or the slot is unbound.
    std::string substitutedText(int slot, std::string_view source) const;
    /// Which of the slot's grid columns shows, and the substituted column's width.
    SlotColumns columns(int slot) const;

private:
    struct Slot {
        bool bound = false;
        std::string path;
        SubstitutionMap map;
    };
    const Slot& at(int slot) const;

    std::array<Slot, kSlotCount> m_slots;
};

}  // namespace velmora
