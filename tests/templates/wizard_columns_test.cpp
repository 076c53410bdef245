#include "templates/wizard_columns.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "templates/template_file.h"

namespace velmora {
namespace {

TemplateItem item(int offset, int length, ItemKind kind, int mandatory = 0) {
    return {offset, length, static_cast<std::int32_t>(kind), mandatory};
}

TEST(WizardColumns, KindListAndMandatoryDefaults) {
    const auto& names = columnKindNames();
    ASSERT_EQ(names.size(), static_cast<std::size_t>(kColumnKindCount));
    EXPECT_EQ(names[0], "Пропустить...");
    EXPECT_EQ(names[6], "Набранный номер");
    EXPECT_EQ(names[11], "Свойсво №1");
    EXPECT_EQ(names[12], "Свойство №2");

    EXPECT_EQ(mandatoryDefault(ItemKind::Skip), MandatoryDefault::Hidden);
    for (ItemKind k : {ItemKind::Date, ItemKind::Time, ItemKind::DialledNumber})
        EXPECT_EQ(mandatoryDefault(k), MandatoryDefault::Ticked);
    for (ItemKind k : {ItemKind::Duration, ItemKind::In_Num, ItemKind::Cost, ItemKind::Prop_2})
        EXPECT_EQ(mandatoryDefault(k), MandatoryDefault::Cleared);
}

TEST(WizardColumns, RebuiltSampleShowsEachKindAtItsItemsPlace) {
    Template tpl;
    tpl.dateFormat = "/DD/MM/YY";
    tpl.timeFormat = ":HH:NNam/pm";
    tpl.durationFormat = ":HH:NN:SS";
    tpl.items = {item(0, 9, ItemKind::Date),    item(9, 2, ItemKind::Skip),
                 item(11, 7, ItemKind::Time),   item(18, 8, ItemKind::Duration),
                 item(26, 3, ItemKind::In_Num), item(29, 5, ItemKind::DialledNumber),
                 item(34, 2, ItemKind::Prop_1)};
    // The date pattern is one character short of its column and is padded, so every later
    // column still starts at its own offset.
    EXPECT_EQ(rebuildSampleLine(tpl), "DD/MM/YY   HH:MMXMHH:NN:SSxxx*****xx");
}

TEST(WizardColumns, RebuiltTimeUsesItsPatternWithoutAmPm) {
    Template tpl;
    tpl.timeFormat = ":HH:NNPM";  // composed from a sample reading 10:15PM
    tpl.items = {item(0, 7, ItemKind::Time)};
    EXPECT_EQ(rebuildSampleLine(tpl), "HH:NNPM");
}

TEST(WizardColumns, RebuiltPatternsAreCutToShortColumnsAndGapsAreBlank) {
    Template tpl;
    tpl.durationFormat = ":HH:NN:SS";
    tpl.items = {item(2, 5, ItemKind::Duration), item(9, 1, ItemKind::Cost)};
    EXPECT_EQ(rebuildSampleLine(tpl), "  HH:NN  x");
    EXPECT_EQ(rebuildSampleLine(Template{}), "");
}

TEST(WizardColumns, RebuildRefusesColumnsFarPastAnyLogLine) {
    Template tpl;
    tpl.items = {item(2000000000, 10, ItemKind::In_Num)};
    EXPECT_THROW(rebuildSampleLine(tpl), Error);
}

TEST(WizardColumns, StoringSetsTheSharedFormatOnlyForReadyMadeChoices) {
    Template tpl;
    storeColumn(tpl, 0, {0, 8, 1, true, 1});  // date, "DD/MM/YY"
    EXPECT_EQ(tpl.dateFormat, "/DD/MM/YY");
    tpl.dateFormat = ".DD.MM.YY";              // a custom format finished in the composer
    storeColumn(tpl, 1, {8, 8, 1, true, -1});  // second date column, "Другой..."
    EXPECT_EQ(tpl.dateFormat, ".DD.MM.YY");
    storeColumn(tpl, 2, {16, 9, 3, false, 1});  // "HH:MM'SS"
    EXPECT_EQ(tpl.durationFormat, ":HH:NN:SS");
    storeColumn(tpl, 3, {25, 4, 4, false, 2});  // no format for an extension column
    EXPECT_EQ(tpl.timeFormat, "");

    ASSERT_EQ(tpl.items.size(), 4u);
    EXPECT_EQ(tpl.items[1], item(8, 8, ItemKind::Date, 1));
    EXPECT_EQ(tpl.items[3], item(25, 4, ItemKind::In_Num, 0));

    // Both date items are written with the one date format settled last.
    EXPECT_EQ(writeTemplateText(templateToWrite(tpl, 2)),
              "0\n8\n1\n1\n.DD.MM.YY\n8\n8\n1\n1\n.DD.MM.YY\n");
}

TEST(WizardColumns, GoingBackOverwritesAndOnlyTheDefinedColumnsAreWritten) {
    Template tpl;
    for (int i = 0; i < 40; ++i) storeColumn(tpl, i, {i, 1, 4, false, -1});
    EXPECT_EQ(tpl.items.size(), 40u);  // a 31st column and beyond are kept like any other
    storeColumn(tpl, 2, {2, 3, 0, false, -1});
    EXPECT_EQ(tpl.items[2], item(2, 3, ItemKind::Skip));

    const Template out = templateToWrite(tpl, 3);
    ASSERT_EQ(out.items.size(), 3u);
    EXPECT_EQ(out.items[2], item(2, 3, ItemKind::Skip));
    EXPECT_EQ(readTemplateText(writeTemplateText(templateToWrite(tpl, 40))).items.size(), 40u);
}

}  // namespace
}  // namespace velmora
