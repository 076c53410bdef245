/*
 * Checks the mask filter dialog model. ok() and Enter refuse an empty mask, one over 40
 * characters, or a "%" anywhere but the end, and otherwise close with the mask and Apply. Cancel
 * and Escape return the phone column's list to all. One test feeds the change from ok() through
 * applyFilterChange to see the mask compiled into FilterState.
 */
#include "filter/mask_filter_model.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

MaskFilterModel typed(const std::string& text) {
    MaskFilterModel model;
    model.setText(text);
    return model;
}

TEST(MaskFilterModelTest, Refusals) {
    // The misplaced-percent refusal uses a caption starting with a Latin C, the others the
    // Cyrillic one.
    const std::string latinCaption = std::string("C") + "ообщение";
    struct Case {
        std::string mask;
        const char* message;
        std::string caption;
    };
    const Case cases[] = {
        {"", "Маска не введена!", "Сообщение"},
        {std::string(41, '1'), "Маска не должна превышать 40 символов!", "Сообщение"},
        {std::string(40, '1') + "%", "Маска не должна превышать 40 символов!", "Сообщение"},
        {"8x%%", "Символ '%' может находиться только в конце маски!", latinCaption},
        {"%8", "Символ '%' может находиться только в конце маски!", latinCaption},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        const MaskFilterModel model = typed(c.mask);
        EXPECT_EQ(model.ok(), DialogOutcome::refuse(c.message, c.caption));
        EXPECT_EQ(model.keyDown(kKeyEnter), DialogOutcome::refuse(c.message, c.caption));
    }
}

TEST(MaskFilterModelTest, OkSetsTheMaskAndAppliesTheExpression) {
    for (const std::string& mask : {std::string("%"), std::string("8495x%"), std::string(40, 'x'),
                                    std::string(39, '1') + "%"}) {
        SCOPED_TRACE(mask);
        FilterChange expected;
        expected.mask = mask;
        expected.filtering = TableFiltering::Apply;
        expected.refreshCount = true;
        EXPECT_EQ(typed(mask).ok(), DialogOutcome::closeWith(expected));
        // Enter closes with the same change as ok(), except that it does not ask for the count to
        // be refreshed.
        expected.refreshCount = false;
        EXPECT_EQ(typed(mask).keyDown(kKeyEnter), DialogOutcome::closeWith(expected));
    }
}

TEST(MaskFilterModelTest, OkLeavesTheColumnListAndCompilesTheMask) {
    FilterState state;
    state.Col_Filter[kPhoneNumColumn] = "((Phone_Num='1'))";
    // Filter_Text is joined from the column filters before the change, so the later check shows
    // the mask leaves it as it was. For "8x%", Mask_Len is -1 because the mask is open-ended,
    // Mask_Min_Len 2 counts "8" and "x", and the single literal run starts at 1 with length 1.
    JoinColumnFilters(state, std::nullopt);
    applyFilterChange(state, typed("8x%").ok().change);
    EXPECT_EQ(state.Mask_Text, "8x%");
    EXPECT_EQ(state.Mask_Len, -1);
    EXPECT_EQ(state.Mask_Min_Len, 2);
    EXPECT_EQ(state.Mask_Parts, (std::vector<MaskPart>{{1, 1}}));
    EXPECT_EQ(state.Filter_Text, "((Phone_Num='1'))");
}

TEST(MaskFilterModelTest, CancelAndEscapePutThePhoneListBack) {
    const MaskFilterModel model = typed("8x%");
    FilterChange back;
    back.listToAll = kPhoneNumColumn;
    EXPECT_EQ(model.cancel(), DialogOutcome::closeWith(back));
    EXPECT_EQ(model.keyDown(kKeyEscape), DialogOutcome::closeWith(back));
    // Any other key returns an empty outcome, so the dialog stays open.
    EXPECT_EQ(model.keyDown('8'), DialogOutcome{});
}

}  // namespace
}  // namespace velmora
