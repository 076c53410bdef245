#pragma once

#include <optional>
#include <string>
#include <vector>

#include "filter/dialog_captions.h"
#include "filter/filter_change.h"

namespace velmora {

/// Key codes the filter dialogs answer to.
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;

/// A message box with one OK button: text and caption (UTF-8).
struct DialogMessage {
    std::string text;
    std::string caption;
    friend bool operator==(const DialogMessage&, const DialogMessage&) = default;
};

/// What an event of a filter dialog comes to. With a message the dialog shows it and stays
/// open, nothing changed; with `close` the dialog closes and the command applies `change`;
/// with neither nothing happens (a key the dialog does not handle).
struct DialogOutcome {
    std::optional<DialogMessage> message;
    bool close = false;
    FilterChange change;
    /// The list dialog's prefix mode: the new prefix list, one prefix per memo line. The
    /// command writes the prefix file and takes the list; when the file cannot be created it
    /// shows "Невозможно создать файл!" and the dialog stays open.
    std::optional<std::vector<std::string>> prefixes;

    /// A refusal: the message is shown and the dialog stays open.
    static DialogOutcome refuse(std::string text, std::string caption = kMessageCaption) {
        DialogOutcome o;
        o.message = DialogMessage{std::move(text), std::move(caption)};
        return o;
    }
    /// The dialog closes with this change.
    static DialogOutcome closeWith(FilterChange change) {
        DialogOutcome o;
        o.close = true;
        o.change = std::move(change);
        return o;
    }

    friend bool operator==(const DialogOutcome&, const DialogOutcome&) = default;
};

}  // namespace velmora
