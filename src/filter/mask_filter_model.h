#pragma once

#include <string>

#include "filter/dialog_outcome.h"

namespace velmora {

/// The mask dialog (TForm7): the dialled-number mask, which the record filter applies while
/// the phone list shows "Маска...".
class MaskFilterModel {
public:
    /// The longest mask accepted.
    static constexpr std::size_t kMaxLength = 40;
    static constexpr const char* kHintsCaption = "Вспомогательные символы";
    static constexpr const char* kAnyCharacterHint = "x - любой символ";
    static constexpr const char* kTailHint = "% - произвольное число симвлов в конце маски";

    /// Edit1 (cp1251).
    void setText(std::string text) { m_text = std::move(text); }
    const std::string& text() const { return m_text; }

    /// "OK" (Button2Click): the mask, compiled, with the expression applied again.
    DialogOutcome ok() const { return accept(true); }
    /// "Отмена" (Button1Click): the phone list goes back to "Все...", the filter stays.
    DialogOutcome cancel() const;
    /// A key in any control (Edit1KeyDown): Enter as OK without refreshing the count,
    /// Escape as Cancel.
    DialogOutcome keyDown(int key) const;

private:
    DialogOutcome accept(bool refreshCount) const;

    std::string m_text;
};

}  // namespace velmora
