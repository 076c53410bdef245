#pragma once

#include <string>
#include <vector>

#include "platform/prompts.h"
#include "platform/system_formats.h"
#include "substitution/binding_slots.h"

namespace velmora {

/// How the binding dialog ended; Open while it is shown.
enum class BindingOutcome { Open, Confirmed, Cancelled };

/// Everything the binding dialog shows (texts UTF-8).
struct BindingDialogView {
    std::string caption;
    std::vector<std::string> items;  ///< ComboBox1
    int chosenItem = -1;             ///< -1 while none is chosen
    std::string tablePath;           ///< Edit1
    bool pathEnabled = true;         ///< Edit1 and Button1 "Обзор..."
    std::string confirmCaption;      ///< Button2
    BindingOutcome outcome = BindingOutcome::Open;
    friend bool operator==(const BindingDialogView&, const BindingDialogView&) = default;
};

/// The rules of the binding dialog `TForm10`: in bind mode it binds a chosen slot to a table,
/// in unbind mode it unbinds one of the bound slots.
class BindingDialogModel {
public:
    enum class Mode { Bind, Unbind };

    /// "Привязать...": every slot offered, the table path typed or chosen.
    static BindingDialogModel forBinding();
    /// "Отменить привязку...": the bound slots of `slots` offered, the path controls disabled.
    static BindingDialogModel forUnbinding(const BindingSlots& slots);

    Mode mode() const { return m_mode; }
    /// What the dialog shows now.
    BindingDialogView view() const;
    /// How the dialog ended; Open while it is shown.
    BindingOutcome outcome() const { return m_outcome; }
    /// "Привязка таблицы замены" or "Отмена привязки таблицы замены".
    const char* caption() const;
    /// `ComboBox1`'s items: the slot captions offered.
    std::vector<std::string> items() const;
    /// The chosen item of `ComboBox1` (0-based), or -1 while none is chosen.
    int chosenItem() const { return m_chosen; }
    void chooseItem(int item);
    /// `Edit1`: the path of the table to bind (UTF-8).
    const std::string& tablePath() const { return m_path; }
    /// `Edit1` typed into; nothing in unbind mode, where it is disabled.
    void setTablePath(std::string path) {
        if (pathEnabled()) m_path = std::move(path);
    }
    /// Whether `Edit1` and "Обзор..." are enabled (bind mode only).
    bool pathEnabled() const { return m_mode == Mode::Bind; }
    /// `Button2`'s caption: "Привязать..." or "OK".
    const char* confirmCaption() const;

    /// "Обзор...": a chosen table's path goes into `Edit1`; cancelling leaves it as it was.
    void browse(Prompts& prompts);
    /// `Button2`. Bind mode: refuses a missing slot or path, binds the slot (a table that
    /// cannot be read is reported and changes nothing). Unbind mode: unbinds the chosen
    /// slot, if any. Returns whether the dialog closes; it is then Confirmed.
    bool confirm(Prompts& prompts, BindingSlots& slots, const SystemFormats& formats = {});
    /// "Отмена" or the window's close box: nothing changes.
    void cancel() { m_outcome = BindingOutcome::Cancelled; }

private:
    BindingDialogModel(Mode mode, std::vector<int> slots);

    Mode m_mode;
    /// The slot behind each item.
    std::vector<int> m_slots;
    int m_chosen = -1;
    std::string m_path;
    BindingOutcome m_outcome = BindingOutcome::Open;
};

}  // namespace velmora
