// Whole templates built and reworked through the wizard model, step by step, as a user does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "templates/template_file.h"
#include "templates/wizard_model.h"
#include "templates/wizard_rig.h"
#include "templates/wizard_sample_walk.h"

namespace velmora {
namespace {

using test::WizardRig;

constexpr int code(ItemKind k) { return static_cast<int>(k); }
constexpr int code(ParamKind k) { return static_cast<int>(k); }

TEST(WizardModelWalk, BuildsTheTemplateFromTheSample) {
    WizardRig w;
    w.loadSample(test::walkSampleLog());
    const FileChoice& open = w.prompts.openChoices.back();
    EXPECT_EQ(open.title, "Выбирите лог файл для примера");
    EXPECT_EQ(open.initialDir, w.folder.path(Subfolder::Logs));
    EXPECT_EQ(open.filter, "Все файлы|*.*");
    EXPECT_EQ(open.defaultExt, "txt");
    WizardView v = w.view();
    EXPECT_EQ(v.sample, test::kWalkSampleLine);  // only the first line
    EXPECT_EQ(v.offset, "0");
    EXPECT_EQ(v.sampleSelection, (TextSelection{0, 0}));
    EXPECT_FALSE(v.loadEnabled);
    EXPECT_TRUE(v.lengthEnabled);

    // 1: a date with a ready-made format, marked by clicking the next column's start.
    w.model.markColumnEnd(9);
    v = w.view();
    EXPECT_EQ(v.length, "9");
    EXPECT_EQ(v.sampleSelection, (TextSelection{0, 9}));
    EXPECT_TRUE(v.kindEnabled);
    w.model.chooseKind(code(ItemKind::Date));
    v = w.view();
    EXPECT_TRUE(v.mandatoryVisible);
    EXPECT_TRUE(v.mandatory);
    EXPECT_EQ(v.formatCaption, "Укажите формат даты");
    EXPECT_EQ(v.formats, (std::vector<std::string>{"MM/DD", "DD/MM/YY", "DD.MM.YY", "Другой..."}));
    EXPECT_FALSE(v.nextEnabled);
    w.model.chooseFormat(1);  // "DD/MM/YY"
    w.model.next();
    v = w.view();
    EXPECT_EQ(v.offset, "9");
    EXPECT_EQ(v.length, "0");
    EXPECT_TRUE(v.backEnabled);
    EXPECT_FALSE(v.kindEnabled);
    EXPECT_EQ(v.kind, -1);

    // 2: a date composed from "12.03.03", marked by typing its length.
    w.typeLength(8);
    EXPECT_EQ(w.view().sampleSelection, (TextSelection{9, 8}));
    EXPECT_FALSE(w.view().nextEnabled);  // no kind yet
    w.model.chooseKind(code(ItemKind::Date));
    w.model.chooseFormat(3);  // "Другой..."
    v = w.view();
    EXPECT_EQ(v.fragment, "12.03.03");
    EXPECT_EQ(v.fragmentCaption, "Пример Даты");
    EXPECT_TRUE(v.fragmentEnabled);
    w.piece(2, 0, "Далее...");  // Дни
    w.piece(3, 3, "Далее...");  // Разделитель
    w.piece(5, 1, "Далее...");  // Месяцы
    w.piece(6, 3, "Далее...");  // Разделитель
    EXPECT_FALSE(w.view().nextEnabled);
    w.piece(8, 2, "Готово");  // Годы
    v = w.view();
    EXPECT_TRUE(v.patternVisible);
    EXPECT_EQ(v.pattern, "DD.MM.YY");
    EXPECT_TRUE(v.nextEnabled);
    w.model.setMandatory(false);
    w.model.next();

    // 3: one blank, skipped.
    w.model.markColumnEnd(18);
    w.model.chooseKind(code(ItemKind::Skip));
    EXPECT_FALSE(w.view().mandatoryVisible);
    w.model.next();

    // 4: a time with am/pm; the typed length is confirmed by leaving the field.
    w.model.editLength("8");
    w.model.confirmLength();
    EXPECT_EQ(w.view().sampleSelection, (TextSelection{18, 8}));
    w.model.chooseKind(code(ItemKind::Time));
    EXPECT_EQ(w.view().formatCaption, "Укажите формат времени");
    w.model.chooseFormat(1);  // "HH:MMXM"
    w.model.next();

    // 5: a duration written with an apostrophe.
    w.model.markColumnEnd(35);
    w.model.chooseKind(code(ItemKind::Duration));
    EXPECT_FALSE(w.view().mandatory);
    EXPECT_EQ(w.view().formats[1], "HH:MM'SS");
    w.model.chooseFormat(1);
    w.model.next();

    // 6, 7: text columns.
    w.column(39, ItemKind::In_Num);
    w.typeLength(3);
    w.model.chooseKind(code(ItemKind::Ext_Line));
    w.model.next();

    // 8: the dialled number with one parameter of each kind.
    w.model.markColumnEnd(57);
    w.model.chooseKind(code(ItemKind::DialledNumber));
    v = w.view();
    EXPECT_TRUE(v.paramsVisible);
    EXPECT_TRUE(v.mandatory);
    EXPECT_FALSE(v.nextEnabled);
    w.addParam(ParamKind::Fixed, "0", "I", "Вход", 7);
    EXPECT_TRUE(w.view().nextEnabled);
    w.model.chooseParamKind(code(ParamKind::Variable));
    v = w.view();
    EXPECT_EQ(v.captions, (ParamCaptions{"Смещение от маски", "Маска", "Длина"}));
    EXPECT_TRUE(v.valueDigitsOnly);
    w.model.editOffsetText("1");
    w.model.editMarkerText("#");
    w.model.editValueText("3");
    w.model.chooseTarget(10);
    w.model.addParam();
    w.addParam(ParamKind::Telephone, "2", "", std::nullopt, 5);  // the digit characters stay preset
    v = w.view();
    EXPECT_EQ(v.params, (std::vector<std::string>{"I", "Перем. парам. 1 3 #", "Телефонный номер"}));
    EXPECT_EQ(v.paramRow, 2);
    EXPECT_TRUE(v.deleteEnabled);
    w.model.next();

    // 9: the last column, clicked just after the end of the line.
    w.model.markColumnEnd(63);
    EXPECT_EQ(w.view().length, "6");
    w.model.chooseKind(code(ItemKind::Prop_2));
    w.model.next();
    v = w.view();
    EXPECT_EQ(v.nextCaption, "Готово");
    EXPECT_TRUE(v.nextEnabled);
    EXPECT_FALSE(v.kindEnabled);

    EXPECT_EQ(w.save("Default.atc"), test::walkTemplateBytes());
    const FileChoice& save = w.prompts.saveChoices.back();
    EXPECT_EQ(save.title, "Сохранение параметров");
    EXPECT_EQ(save.initialDir, w.folder.path(Subfolder::Atc));
    EXPECT_EQ(save.filter, "ATC файл (.atc)|*.atc");
    EXPECT_EQ(save.fileName, "Default");
    EXPECT_EQ(save.defaultExt, "atc");
    EXPECT_TRUE(save.overwritePrompt);
}

TEST(WizardModelWalk, EditsTheTemplateAndSavesTheChange) {
    WizardRig w(WizardMode::EditTemplate);
    w.loadTemplate(test::walkTemplateBytes());
    const FileChoice& open = w.prompts.openChoices.back();
    EXPECT_EQ(open.title, "Выбирите шаблон базы данных");
    EXPECT_EQ(open.initialDir, w.folder.path(Subfolder::Atc));
    EXPECT_EQ(open.filter, "ATC файл (.atc)|*.atc");
    EXPECT_EQ(open.defaultExt, "atc");

    // Both dates show the one date format; the am/pm time shows as HH:MMXM; each pattern is
    // fitted to its column so the columns stay where the items put them.
    WizardView v = w.view();
    EXPECT_EQ(v.sample, test::kWalkRebuiltLine);
    EXPECT_EQ(v.offset, "0");
    EXPECT_EQ(v.length, "9");
    EXPECT_EQ(v.sampleSelection, (TextSelection{0, 9}));
    EXPECT_EQ(v.kind, code(ItemKind::Date));
    EXPECT_TRUE(v.mandatory);
    EXPECT_TRUE(v.formatVisible);
    EXPECT_EQ(v.format, -1);
    EXPECT_TRUE(v.nextEnabled);
    EXPECT_FALSE(v.loadEnabled);
    EXPECT_FALSE(v.sampleEnabled);
    EXPECT_FALSE(v.lengthEnabled);
    w.model.next();

    // Column 2: a new date format, shared with column 1.
    EXPECT_EQ(w.view().offset, "9");
    EXPECT_FALSE(w.view().mandatory);
    // A look at it as a dialled number: the group shows the template's parameters, and since
    // they are there the column could be stored as it is.
    w.model.chooseKind(code(ItemKind::DialledNumber));
    EXPECT_EQ(w.view().params.size(), 3u);
    EXPECT_TRUE(w.view().nextEnabled);
    w.model.chooseKind(code(ItemKind::Date));
    EXPECT_FALSE(w.view().nextEnabled);
    w.model.setMandatory(false);
    w.model.chooseFormat(0);  // "MM/DD"
    w.model.next();
    EXPECT_FALSE(w.view().mandatoryVisible);  // column 3 is skipped
    for (int column = 3; column < 8; ++column) w.model.next();

    // Column 8: the parameters, listed without blanks this time.
    v = w.view();
    EXPECT_EQ(v.kind, code(ItemKind::DialledNumber));
    EXPECT_TRUE(v.paramsVisible);
    EXPECT_EQ(v.params, (std::vector<std::string>{"I", "Перем. парам. 13#", "Телефонный номер"}));
    w.model.selectParam(0);
    EXPECT_EQ(w.view().valueText, "Вход");
    EXPECT_EQ(w.view().target, 7);
    w.model.next();
    w.model.next();
    EXPECT_EQ(w.view().nextCaption, "Готово");

    Template expected = readTemplateText(test::walkTemplateBytes());
    expected.dateFormat = "/MM/DD";
    EXPECT_EQ(readTemplateText(w.save("edited.atc")), expected);
    EXPECT_EQ(w.dir.read("ATC/opened.atc"), test::walkTemplateBytes());  // never written
}

}  // namespace
}  // namespace velmora
