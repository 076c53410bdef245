/*
 * Holds the state behind the binding dialog and applies its button presses to BindingSlots. Each
 * model is built for one mode: bind offers every slot in slot order, and unbind offers only the
 * slots bound when the model was made. m_slots maps each combo item to its slot number, so in
 * unbind mode an item index and a slot number can differ. view() gathers the current state for the
 * UI to draw; chooseItem, setTablePath and browse change it, and confirm or cancel set the
 * outcome.
 */
#include "substitution/binding_dialog_model.h"

#include "platform/error.h"
#include "substitution/substitution_table.h"

namespace velmora {

BindingDialogModel::BindingDialogModel(Mode mode, std::vector<int> slots)
    : m_mode(mode), m_slots(std::move(slots)) {}

BindingDialogModel BindingDialogModel::forBinding() {
    std::vector<int> all;
    // Item numbers equal slot numbers in bind mode.
    for (int slot = 0; slot < kSlotCount; ++slot) all.push_back(slot);
    return BindingDialogModel(Mode::Bind, std::move(all));
}

BindingDialogModel BindingDialogModel::forUnbinding(const BindingSlots& slots) {
    // The bound slots are taken once: with slots 0 and 2 bound, item 1 stands for slot 2, and
    // later changes to the bindings do not reach this model.
    return BindingDialogModel(Mode::Unbind, slots.boundSlots());
}

const char* BindingDialogModel::caption() const {
    return m_mode == Mode::Bind ? "Привязка таблицы замены" : "Отмена привязки таблицы замены";
}

BindingDialogView BindingDialogModel::view() const {
    return {caption(), items(), m_chosen, m_path, pathEnabled(), confirmCaption(), m_outcome};
}

std::vector<std::string> BindingDialogModel::items() const {
    std::vector<std::string> out;
    for (int slot : m_slots)
        out.emplace_back(kBindingSlotInfo[static_cast<std::size_t>(slot)].caption);
    return out;
}

void BindingDialogModel::chooseItem(int item) {
    // Any index outside the offered items, including one past the end of a short unbind list,
    // clears the choice instead of keeping it.
    m_chosen = item >= 0 && item < static_cast<int>(m_slots.size()) ? item : -1;
}

const char* BindingDialogModel::confirmCaption() const {
    return m_mode == Mode::Bind ? "Привязать..." : "OK";
}

void BindingDialogModel::browse(Prompts& prompts) {
    if (!pathEnabled()) return;
    FileChoice choice;
    choice.title = "Введите название таблицы";
    choice.filter = kDbfFileFilter;
    choice.defaultExt = "dbf";
    // An empty name is treated like a cancel, so the path already typed stays.
    if (std::optional<std::string> path = prompts.chooseOpenFile(choice); path && !path->empty()) {
        m_path = std::move(*path);
    }
}

bool BindingDialogModel::confirm(Prompts& prompts, BindingSlots& slots,
                                 const SystemFormats& formats) {
    if (m_mode == Mode::Unbind) {
        // With nothing chosen the dialog still closes as Confirmed, and no slot changes.
        if (m_chosen >= 0) slots.unbind(m_slots[static_cast<std::size_t>(m_chosen)]);
        m_outcome = BindingOutcome::Confirmed;
        return true;
    }
    // If either is missing, the dialog stays open after the message and nothing is bound.
    if (m_path.empty() || m_chosen < 0) {
        prompts.message("Введены не все параметры привязки!", "Message");
        return false;
    }
    try {
        slots.bind(m_slots[static_cast<std::size_t>(m_chosen)], m_path, formats);
    } catch (const Error& e) {
        prompts.message(std::string("Таблица замены не привязана: ") + e.what(), "Message");
        return false;
    }
    m_outcome = BindingOutcome::Confirmed;
    return true;
}

}  // namespace velmora
