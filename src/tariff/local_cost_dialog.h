#pragma once

#include <optional>
#include <string>

#include "platform/prompts.h"

namespace velmora {

/// How the local call cost dialog ended; Open while it is shown.
enum class LocalCostOutcome { Open, Accepted, Cancelled };

/// What the local call cost dialog shows (UTF-8).
struct LocalCostView {
    std::string text;  ///< Edit1
    LocalCostOutcome outcome = LocalCostOutcome::Open;
    friend bool operator==(const LocalCostView&, const LocalCostView&) = default;
};

/// The local call cost dialog (`TForm11`) without its window: the cost shown for editing and
/// what "ОК" and "Отмена" do. Messages go through the prompts port.
class LocalCostDialog {
public:
    /// Caption of the window.
    static constexpr const char* kCaption = "Стоимость местного звонка";
    /// Title of the group box around the edit box.
    static constexpr const char* kPrompt = "Введите стоимость местного звонка";

    /// The dialog opening over the current cost, shown with "0.##".
    LocalCostDialog(double cost, char decimalSeparator, Prompts& prompts);

    /// What the window shows now.
    LocalCostView view() const { return m_view; }
    LocalCostOutcome outcome() const { return m_view.outcome; }
    /// The edit box's text.
    const std::string& text() const { return m_view.text; }

    /// Edit1 typed into.
    void setText(std::string text);
    /// Button1 "ОК": an empty box or a text that is not a number (read with the decimal
    /// separator) shows a message and the dialog stays open; any number, zero and negative
    /// included, becomes the new cost and the dialog closes.
    void ok();
    /// Button2 "Отмена", Escape or the close box: closes, the cost unchanged.
    void cancel();
    /// The cost "ОК" accepted; empty unless the dialog ended with it.
    std::optional<double> cost() const { return m_cost; }

private:
    char m_decimalSeparator;
    Prompts& m_prompts;
    LocalCostView m_view;
    std::optional<double> m_cost;
};

}  // namespace velmora
