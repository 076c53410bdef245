// The wizard model's parameters of a dialled-number column.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "templates/wizard_model.h"
#include "templates/wizard_rig.h"

namespace velmora {
namespace {

using test::WizardRig;

constexpr int code(ParamKind k) { return static_cast<int>(k); }

// A sample whose one column is a dialled number, with the parameter group shown.
void openGroup(WizardRig& w) {
    w.loadSample("I 8495 x\r\n");
    w.model.markColumnEnd(8);
    w.model.chooseKind(static_cast<int>(ItemKind::DialledNumber));
}

TEST(WizardModelParams, ParameterGroup) {
    WizardRig w;
    openGroup(w);
    WizardView v = w.view();
    EXPECT_FALSE(v.targetEnabled);
    EXPECT_FALSE(v.addEnabled);
    EXPECT_FALSE(v.deleteEnabled);
    EXPECT_EQ(v.captions, (ParamCaptions{"Смещение", "Название", "Автозамена"}));

    // The preset digit characters come and go with the kind.
    w.model.chooseParamKind(code(ParamKind::Telephone));
    EXPECT_EQ(w.view().valueText, "P p F f * # ");
    EXPECT_EQ(w.view().captions.marker, "Предшествующая маска");
    EXPECT_TRUE(w.view().targetEnabled);
    w.model.chooseParamKind(code(ParamKind::Fixed));
    EXPECT_EQ(w.view().valueText, "");
    EXPECT_EQ(w.view().captions.value, "Автозамена");

    // A fixed parameter without its name is refused; the inputs are cleared all the same and
    // "Далее..." becomes available.
    w.model.editOffsetText("0");
    w.model.chooseTarget(3);
    EXPECT_TRUE(w.view().addEnabled);
    w.prompts.expectMessage("Введите параметры!", "Сообщение");
    w.model.addParam();
    v = w.view();
    EXPECT_TRUE(v.params.empty());
    EXPECT_EQ(v.offsetText, "");
    EXPECT_EQ(v.paramKind, -1);
    EXPECT_EQ(v.target, -1);
    EXPECT_FALSE(v.addEnabled);
    EXPECT_TRUE(v.nextEnabled);

    w.prompts.expectMessage("Введите параметры!", "Сообщение");
    w.addParam(ParamKind::Variable, "1", "#", std::nullopt, 4);  // a variable one needs its length
    w.addParam(ParamKind::Telephone, "", "I ", std::nullopt, 5);
    w.addParam(ParamKind::Fixed, "0", "I", std::nullopt, 7);  // an empty replacement is fine
    EXPECT_EQ(w.view().params, (std::vector<std::string>{"Телефонный номер", "I"}));

    // A click shows the parameter under the captions of the kind chosen last.
    w.model.chooseParamKind(code(ParamKind::Variable));
    w.model.selectParam(0);
    v = w.view();
    EXPECT_EQ(v.paramKind, code(ParamKind::Telephone));
    EXPECT_EQ(v.markerText, "I ");
    EXPECT_EQ(v.target, 5);
    EXPECT_EQ(v.captions.marker, "Маска");
    EXPECT_TRUE(v.deleteEnabled);

    w.model.deleteParam();
    v = w.view();
    EXPECT_EQ(v.params, (std::vector<std::string>{"I"}));
    EXPECT_EQ(v.paramRow, 0);
    EXPECT_EQ(v.markerText, "I");
    w.model.deleteParam();
    v = w.view();
    EXPECT_TRUE(v.params.empty());
    EXPECT_FALSE(v.deleteEnabled);
    EXPECT_FALSE(v.nextEnabled);
    EXPECT_EQ(v.markerText, "");
    EXPECT_TRUE(w.model.workingTemplate().numbParams.empty());
}

TEST(WizardModelParams, AddingAcceptsOrRefusesAndAlwaysClears) {
    struct Case {
        ParamKind kind;
        const char* offset;
        const char* marker;
        std::optional<std::string> value;  // none: Edit7 as the kind left it
        std::optional<std::string> entry;  // none: refused
    };
    const Case cases[] = {
        {ParamKind::Fixed, "0", "Вх", "IN", "Вх"},
        {ParamKind::Fixed, "0", "I", std::nullopt, "I"},
        {ParamKind::Fixed, "", "I", "IN", std::nullopt},
        {ParamKind::Variable, "1", "#", "3", "Перем. парам. 1 3 #"},
        {ParamKind::Variable, "1", "#", std::nullopt, std::nullopt},
        {ParamKind::Telephone, "", "Tel:", std::nullopt, "Телефонный номер"},
        {ParamKind::Telephone, "2", "", std::nullopt, "Телефонный номер"},
        {ParamKind::Telephone, "", "", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.offset) + "|" + c.marker);
        WizardRig w;
        openGroup(w);
        if (!c.entry) w.prompts.expectMessage("Введите параметры!", "Сообщение");
        w.addParam(c.kind, c.offset, c.marker, c.value, 9);
        const WizardView v = w.view();
        EXPECT_EQ(v.params,
                  c.entry ? std::vector<std::string>{*c.entry} : std::vector<std::string>{});
        EXPECT_EQ(v.deleteEnabled, c.entry.has_value());
        EXPECT_EQ(v.paramKind, -1);
        EXPECT_EQ(v.target, -1);
        EXPECT_EQ(v.offsetText, "");
        EXPECT_EQ(v.markerText, "");
        EXPECT_EQ(v.valueText, "");
        EXPECT_FALSE(v.addEnabled);
        EXPECT_TRUE(v.nextEnabled);
    }
}

TEST(WizardModelParams, TextsAreStoredAsTypedInCp1251) {
    WizardRig w;
    openGroup(w);
    // A pasted line break would split the text into two template lines; it is dropped.
    w.addParam(ParamKind::Fixed, "0", "Вх\nод", "вход\r\n", 7);
    ASSERT_EQ(w.model.workingTemplate().numbParams.size(), 1u);
    const Numb_Param& p = w.model.workingTemplate().numbParams[0];
    EXPECT_EQ(p.kind, code(ParamKind::Fixed));
    EXPECT_EQ(p.targetColumn, 7);
    EXPECT_EQ(p.offsetText, "0");
    EXPECT_EQ(p.markerText, utf8ToCp1251("Вход"));
    EXPECT_EQ(p.valueText, utf8ToCp1251("вход"));
}

TEST(WizardModelParams, ValueTakesDigitsOnlyForAVariableParameter) {
    const std::pair<ParamKind, bool> cases[] = {
        {ParamKind::Fixed, false}, {ParamKind::Variable, true}, {ParamKind::Telephone, false}};
    WizardRig w;
    openGroup(w);
    EXPECT_FALSE(w.view().valueDigitsOnly);
    for (const auto& [kind, digitsOnly] : cases) {
        SCOPED_TRACE(code(kind));
        w.model.chooseParamKind(code(kind));
        EXPECT_EQ(w.view().valueDigitsOnly, digitsOnly);
    }
}

}  // namespace
}  // namespace velmora
