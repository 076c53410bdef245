/*
 * Checks DateFilterModel, the logic of the date range dialog. Six text fields (day, month and year
 * of the start, then of the end) and seven weekday boxes become a DialogOutcome. ok() and the
 * Enter key either refuse with a message and keep the dialog open, or close with a FilterChange
 * that holds the Date column entry and the weekdays to skip. cancel() and the Escape key close and
 * send the Date list back to its first item. The fields are all set through setField before an
 * outcome is requested.
 */
#include "filter/date_filter_model.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

// Field indices 0 to 5 are start day, month, year, then end day, month, year. The default, empty
// SystemFormats writes the bounds as dd.MM.yyyy, as the bound-format cases show.
DateFilterModel filled(const std::array<const char*, 6>& fields, SystemFormats formats = {}) {
    DateFilterModel model(std::move(formats));
    for (int f = 0; f < DateFilterModel::kFields; ++f) model.setField(f, fields[f]);
    return model;
}

TEST(DateFilterModelTest, RefusalsKeepTheDialogOpen) {
    struct Case {
        std::array<const char*, 6> fields;
        const char* message;
    };
    // An empty field in either date gets the first message. A date that cannot exist gets the
    // second: 29 February 2003, 31 April, month 13, day 0, year 0, letters, or a negative year.
    const Case cases[] = {
        {{"", "02", "2003", "28", "02", "2003"}, "Введены не все элементы даты!"},
        {{"1", "02", "2003", "28", "02", ""}, "Введены не все элементы даты!"},
        {{"29", "02", "2003", "28", "02", "2003"}, "Введенной даты не существует!"},
        {{"1", "02", "2003", "31", "04", "2003"}, "Введенной даты не существует!"},
        {{"1", "13", "2003", "1", "1", "2004"}, "Введенной даты не существует!"},
        {{"0", "1", "2003", "1", "1", "2004"}, "Введенной даты не существует!"},
        {{"1", "1", "0", "1", "1", "2004"}, "Введенной даты не существует!"},
        {{"a", "1", "2003", "1", "1", "2004"}, "Введенной даты не существует!"},
        {{"1", "1", "2003", "1", "1", "-4"}, "Введенной даты не существует!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const DateFilterModel model = filled(c.fields);
        // The OK button and the Enter key must refuse with the same message and caption.
        for (const DialogOutcome& outcome : {model.ok(), model.keyDown(kKeyEnter)}) {
            EXPECT_EQ(outcome, DialogOutcome::refuse(c.message, "Сообщение"));
        }
    }
}

TEST(DateFilterModelTest, OkSetsTheDateRangeAndTheWeekdays) {
    DateFilterModel model = filled({"1", "2", "2003", "28", "02", "2003"});
    // Skip_Day starts with Sunday, so the Saturday and Sunday boxes set indices 6 and 0.
    model.setWeekdayBox(5, true);  // Суббота
    model.setWeekdayBox(6, true);  // Воскресенье
    FilterChange expected;
    expected.entry = ColumnEntry{kDateColumn, "(Date>='01.02.2003')and(Date<='28.02.2003')"};
    expected.skipDays = std::array<std::int32_t, 7>{1, 0, 0, 0, 0, 0, 1};
    expected.filtering = TableFiltering::Apply;
    // Only the OK path asks for the count label to be refreshed.
    expected.refreshCount = true;
    EXPECT_EQ(model.ok(), DialogOutcome::closeWith(expected));
    // Enter applies the same but leaves the count label as it was.
    expected.refreshCount = false;
    EXPECT_EQ(model.keyDown(kKeyEnter), DialogOutcome::closeWith(expected));
}

TEST(DateFilterModelTest, EachBoxSetsItsWeekday) {
    // CheckBox1 ... CheckBox7 are Monday ... Sunday; Skip_Day starts with Sunday.
    for (int box = 0; box < DateFilterModel::kWeekdayBoxes; ++box) {
        SCOPED_TRACE(DateFilterModel::kWeekdayBoxCaptions[box]);
        DateFilterModel model = filled({"1", "1", "2003", "1", "1", "2003"});
        model.setWeekdayBox(box, true);
        std::array<std::int32_t, 7> expected{};
        // Box b maps to Skip_Day index (b+1)%7. The Monday box 0 sets index 1, and the Sunday box
        // 6 wraps to index 0.
        expected[(box + 1) % 7] = 1;
        EXPECT_EQ(model.ok().change.skipDays, expected);
    }
}

TEST(DateFilterModelTest, BoundsAreWrittenInTheShortDateFormat) {
    SystemFormats slashes;
    slashes.shortDateFormat = "MM/dd/yyyy";
    slashes.dateSeparator = '/';
    struct Case {
        std::array<const char*, 6> fields;
        SystemFormats formats;
        const char* expected;
    };
    // The order of the bounds is not checked, so a start of 5 March after an end of 4 March is
    // accepted. A year typed as "03" is year 3, padded to four digits. The slash format puts the
    // month first.
    const Case cases[] = {
        {{"5", "3", "2003", "4", "03", "2003"}, {}, "(Date>='05.03.2003')and(Date<='04.03.2003')"},
        {{"5", "3", "03", "1", "1", "9999"}, {}, "(Date>='05.03.0003')and(Date<='01.01.9999')"},
        {{"5", "3", "2003", "6", "3", "2003"},
         slashes,
         "(Date>='03/05/2003')and(Date<='03/06/2003')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(filled(c.fields, c.formats).ok().change.entry->expression, c.expected);
    }
}

TEST(DateFilterModelTest, CancelAndEscapePutTheListBack) {
    DateFilterModel model = filled({"1", "1", "2003", "1", "1", "2003"});
    FilterChange back;
    back.listToAll = kDateColumn;
    // Cancel carries only listToAll for the Date column: no entry, no skipped days and no
    // filtering change.
    EXPECT_EQ(model.cancel(), DialogOutcome::closeWith(back));
    EXPECT_EQ(model.keyDown(kKeyEscape), DialogOutcome::closeWith(back));
    // Any key other than Enter or Escape gives an empty outcome, and the dialog stays open.
    EXPECT_EQ(model.keyDown('A'), DialogOutcome{});
}

}  // namespace
}  // namespace velmora
