#pragma once

#include <optional>
#include <string>

namespace velmora {

/// The local call cost dialog (`TForm11`): the cost shown for editing and what "ОК" does.
/// Texts are UTF-8.
class LocalCostDialog {
public:
    /// A message box the dialog shows.
    struct Message {
        std::string text;
        std::string caption;
        friend bool operator==(const Message&, const Message&) = default;
    };
    /// What "ОК" leads to: a message with the dialog kept open, or the new cost and closing.
    struct Outcome {
        std::optional<Message> message;
        std::optional<double> cost;
        bool closes() const { return cost.has_value(); }
    };

    /// The dialog opening over the current cost, shown with "0.##".
    LocalCostDialog(double cost, char decimalSeparator);

    /// The edit box's text.
    const std::string& text() const { return m_text; }
    /// The person edits the box.
    void setText(std::string text) { m_text = std::move(text); }

    /// "ОК": an empty box or a text that is not a number gives a message; any number, zero
    /// and negative included, is the new cost.
    Outcome ok() const;

private:
    std::string m_text;
    char m_decimalSeparator;
};

}  // namespace velmora
