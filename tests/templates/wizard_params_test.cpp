/*
 * Checks the helpers behind the dialled-number parameters: the kind and target lists, the field
 * captions for each kind, which texts each kind requires, and how a parameter appears in the list.
 * Parameters are built by a local helper with the second field fixed at 5, so only the kind and
 * the three texts vary.
 */
#include "templates/wizard_params.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace velmora {
namespace {

// Builds a Numb_Param by aggregate initialisation, with the kind cast to its stored integer, the
// second field set to 5, and the offset, marker and value texts moved in.
Numb_Param param(ParamKind kind, std::string offset, std::string marker, std::string value) {
    return {static_cast<std::int32_t>(kind), 5, std::move(offset), std::move(marker),
            std::move(value)};
}

TEST(WizardParams, ListsAndCaptionsByKind) {
    EXPECT_EQ(paramKindNames().size(), 3u);
    ASSERT_EQ(paramTargetNames().size(), 12u);
    EXPECT_EQ(paramTargetNames()[7], "Направление");  // Dir before Cost, unlike the call table
    EXPECT_EQ(paramTargetNames()[8], "Стоимость");
    EXPECT_EQ(paramCaptions(ParamKind::Fixed).marker, "Название");
    EXPECT_EQ(paramCaptions(ParamKind::Variable).offset, "Смещение от маски");
    EXPECT_EQ(paramCaptions(ParamKind::Variable).value, "Длина");
    EXPECT_EQ(paramCaptions(ParamKind::Telephone).marker, "Предшествующая маска");
    EXPECT_EQ(paramCaptions(ParamKind::Telephone).value, "Символы-цифры");
}

TEST(WizardParams, RequiredTextsByKind) {
    struct Case {
        ParamKind kind;
        const char* offset;
        const char* marker;
        const char* value;
        bool complete;
    };
    // Fixed needs an offset and a marker, and Variable needs an offset, a marker and a value.
    // Telephone is complete with either an offset or a marker, and the preset digit characters
    // alone do not count.
    const Case cases[] = {
        {ParamKind::Fixed, "0", "I", "", true},  // an empty replacement is allowed
        {ParamKind::Fixed, "", "I", "IN", false},
        {ParamKind::Fixed, "0", "", "IN", false},
        {ParamKind::Variable, "1", "#", "3", true},
        {ParamKind::Variable, "1", "#", "", false},
        {ParamKind::Variable, "", "#", "3", false},
        {ParamKind::Telephone, "", "Tel:", "", true},
        {ParamKind::Telephone, "2", "", "", true},
        {ParamKind::Telephone, "", "", kDefaultDigitChars, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.offset) + "|" + c.marker + "|" + c.value);
        EXPECT_EQ(paramComplete(param(c.kind, c.offset, c.marker, c.value)), c.complete);
    }
}

TEST(WizardParams, EntryTextsAsAddedAndAsRebuilt) {
    const Numb_Param variable = param(ParamKind::Variable, "1", "#", "3");
    // An added entry writes the offset, value and marker apart with spaces, while a rebuilt entry
    // runs them together.
    EXPECT_EQ(paramListEntry(variable, EntryStyle::Added), "Перем. парам. 1 3 #");
    EXPECT_EQ(paramListEntry(variable, EntryStyle::Rebuilt), "Перем. парам. 13#");

    // The fixed marker is stored after utf8ToCp1251, and the entry must read back as the original
    // text in both styles.
    const Numb_Param fixed = param(ParamKind::Fixed, "0", utf8ToCp1251("Вх"), "IN");
    EXPECT_EQ(paramListEntry(fixed, EntryStyle::Added), "Вх");
    EXPECT_EQ(paramListEntry(fixed, EntryStyle::Rebuilt), "Вх");
    // A telephone parameter shows a fixed caption even when all its texts are empty.
    EXPECT_EQ(paramListEntry(param(ParamKind::Telephone, "", "", ""), EntryStyle::Rebuilt),
              "Телефонный номер");
}

}  // namespace
}  // namespace velmora
