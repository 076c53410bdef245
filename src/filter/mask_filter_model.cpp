#include "filter/mask_filter_model.h"

#include "filter/dialog_captions.h"
#include "filter/mask.h"

namespace velmora {

DialogOutcome MaskFilterModel::accept(bool refreshCount) const {
    if (m_text.empty()) return DialogOutcome::refuse("Маска не введена!");
    if (m_text.size() > kMaxLength) {
        return DialogOutcome::refuse("Маска не должна превышать 40 символов!");
    }
    if (percentBeforeEnd(m_text)) {
        return DialogOutcome::refuse("Символ '%' может находиться только в конце маски!",
                                     kLatinMessageCaption);
    }
    FilterChange change;
    change.mask = m_text;
    // Col_Filter is not touched, but the table takes Filter_Text again rather than the
    // expression it last had: after the bar was shown anew that one is stale.
    change.filtering = TableFiltering::Apply;
    change.refreshCount = refreshCount;
    return DialogOutcome::closeWith(std::move(change));
}

DialogOutcome MaskFilterModel::cancel() const {
    FilterChange change;
    change.listToAll = kPhoneNumColumn;
    return DialogOutcome::closeWith(std::move(change));
}

DialogOutcome MaskFilterModel::keyDown(int key) const {
    if (key == kKeyEnter) return accept(false);
    if (key == kKeyEscape) return cancel();
    return {};
}

}  // namespace velmora
