/*
 * Keeps the three bindings in a fixed array indexed by slot number. Every public access goes
 * through at(), which rejects numbers outside 0..2. bind reads the table before it changes the
 * slot, and unbind resets the slot to a default Slot. The lookup and column methods answer blank
 * or hidden for an unbound slot.
 */
#include "substitution/binding_slots.h"

#include <stdexcept>

#include "substitution/substitution_table.h"

namespace velmora {

const BindingSlots::Slot& BindingSlots::at(int slot) const {
    if (slot < 0 || slot >= kSlotCount)
        throw std::out_of_range("no binding slot " + std::to_string(slot));
    return m_slots[static_cast<std::size_t>(slot)];
}

void BindingSlots::bind(int slot, const std::string& path, const SystemFormats& formats) {
    // Called only for its range check, before any table is read.
    at(slot);
    // Read first: a table that cannot be read leaves the slot untouched.
    SubstitutionMap map(readSlotTable(path, formats));
    Slot& s = m_slots[static_cast<std::size_t>(slot)];
    s.map = std::move(map);
    s.path = path;
    s.bound = true;
}

void BindingSlots::unbind(int slot) {
    at(slot);
    // Resetting the whole Slot clears the flag, the path and the map together.
    m_slots[static_cast<std::size_t>(slot)] = Slot{};
}

bool BindingSlots::isBound(int slot) const { return at(slot).bound; }

bool BindingSlots::anyBound() const {
    for (const Slot& s : m_slots) {
        if (s.bound) return true;
    }
    return false;
}

std::vector<int> BindingSlots::boundSlots() const {
    std::vector<int> out;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (m_slots[static_cast<std::size_t>(slot)].bound) out.push_back(slot);
    }
    return out;
}

const std::string& BindingSlots::path(int slot) const { return at(slot).path; }

const SubstitutionMap& BindingSlots::map(int slot) const { return at(slot).map; }

std::string BindingSlots::substitutedText(int slot, std::string_view source) const {
    const Slot& s = at(slot);
    if (!s.bound) return {};
    while (!source.empty() && source.back() == ' ') source.remove_suffix(1);
    const std::string* value = s.map.valueOf(source);
    if (!value) return {};
    // substr counts bytes: a 25-byte value keeps its first 20, and a shorter value stays whole.
    return value->substr(0, kSubstitutedWidth);
}

SlotColumns BindingSlots::columns(int slot) const {
    if (!at(slot).bound) return {};
    const int width = kBindingSlotInfo[static_cast<std::size_t>(slot)].width;
    // When bound, the source column hides and the substituted column shows at the slot's width;
    // when unbound, the defaults apply: the source is shown and the substituted column is hidden
    // with width 0.
    return {false, true, width};
}

}  // namespace velmora
