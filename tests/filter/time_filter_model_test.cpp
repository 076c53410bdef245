/*
 * Checks the time filter dialog model, which takes six fields (lower hours, minutes and seconds,
 * then the same for the upper bound) and writes a range on Time or Dlit. Time mode checks the
 * fields as numbers and formats them with the separator and the long time format it was given.
 * Duration mode applies only zero rules and writes the rewritten fields back into the model. ok()
 * asks for a count refresh and Enter does not; cancel and Escape give the column's list back to
 * all.
 */
#include "filter/time_filter_model.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

// Fields are set by index 0 to 5; the separator defaults to ':' and the formats to their defaults.
TimeFilterModel filled(int column, const std::array<const char*, 6>& fields, char separator = ':',
                       SystemFormats formats = {}) {
    TimeFilterModel model(column, separator, std::move(formats));
    for (int f = 0; f < TimeFilterModel::kFields; ++f) model.setField(f, fields[f]);
    return model;
}

TEST(TimeFilterModelTest, RefusalsKeepTheDialogOpen) {
    struct Case {
        int column;
        std::array<const char*, 6> fields;
        const char* message;
    };
    // An empty field is refused on both columns. On Time, hours of 24, minutes or seconds of 60,
    // negative values and non-digits get the format message instead.
    const Case cases[] = {
        {kTimeColumn, {"", "0", "0", "1", "0", "0"}, "Введены не все элементы времени!"},
        {kDlitColumn, {"0", "0", "0", "1", "0", ""}, "Введены не все элементы времени!"},
        {kTimeColumn, {"24", "0", "0", "1", "0", "0"}, "Неправильный формат даты!"},
        {kTimeColumn, {"1", "60", "0", "1", "0", "0"}, "Неправильный формат даты!"},
        {kTimeColumn, {"1", "0", "0", "1", "0", "60"}, "Неправильный формат даты!"},
        {kTimeColumn, {"1", "0", "0", "-1", "0", "0"}, "Неправильный формат даты!"},
        {kTimeColumn, {"1", "a", "0", "1", "0", "0"}, "Неправильный формат даты!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TimeFilterModel model = filled(c.column, c.fields);
        EXPECT_EQ(model.ok(), DialogOutcome::refuse(c.message, "Сообщение"));
        EXPECT_EQ(model.keyDown(kKeyEnter), DialogOutcome::refuse(c.message, "Сообщение"));
    }
}

TEST(TimeFilterModelTest, TimeModeWritesTimesAsTheImportDoes) {
    SystemFormats padded;
    padded.longTimeFormat = "HH:mm:ss";
    struct Case {
        std::array<const char*, 6> fields;
        char separator;
        SystemFormats formats;
        const char* expected;
    };
    // With default formats the hours are written unpadded and minutes and seconds with two digits,
    // so "08" becomes "8". With "HH:mm:ss" the hours are padded too. A lower bound after the upper
    // one, 20:00 to 8:00, is not refused.
    const Case cases[] = {
        {{"8", "0", "0", "17", "30", "5"}, ':', {}, "(Time>='8:00:00')and(Time<='17:30:05')"},
        {{"08", "00", "00", "23", "59", "59"}, '.', {}, "(Time>='8.00.00')and(Time<='23.59.59')"},
        {{"0", "5", "7", "1", "0", "0"}, ':', padded, "(Time>='00:05:07')and(Time<='01:00:00')"},
        {{"20", "0", "0", "8", "0", "0"}, ':', {}, "(Time>='20:00:00')and(Time<='8:00:00')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        TimeFilterModel model = filled(kTimeColumn, c.fields, c.separator, c.formats);
        FilterChange expected;
        expected.entry = ColumnEntry{kTimeColumn, c.expected};
        expected.filtering = TableFiltering::Apply;
        expected.refreshCount = true;
        EXPECT_EQ(model.ok(), DialogOutcome::closeWith(expected));
        expected.refreshCount = false;
        EXPECT_EQ(model.keyDown(kKeyEnter), DialogOutcome::closeWith(expected));
    }
}

TEST(TimeFilterModelTest, DurationModeZeroRules) {
    struct Case {
        std::array<const char*, 6> fields;
        char separator;
        std::array<const char*, 6> rewritten;
        const char* expected;
    };
    // For Dlit, hours lose leading zeros while keeping one for zero ("00" to "0", "0a" to "a"),
    // and one-character minutes and seconds get a leading zero ("c" to "0c"). Quotes are doubled
    // only in the expression, not in the fields.
    const Case cases[] = {
        {{"00", "5", "7", "0", "05", "07"},
         ':',
         {"0", "05", "07", "0", "05", "07"},
         "(Dlit>='0:05:07')and(Dlit<='0:05:07')"},
        {{"0", "0", "0", "01", "00", "00"},
         ':',
         {"0", "00", "00", "1", "00", "00"},
         "(Dlit>='0:00:00')and(Dlit<='1:00:00')"},
        {{"1", "2", "3", "10", "20", "30"},
         ':',
         {"1", "02", "03", "10", "20", "30"},
         "(Dlit>='1:02:03')and(Dlit<='10:20:30')"},
        // No numeric check: letters go in as typed, after the zero rules.
        {{"ab", "c", "99", "0a", "x'", "7"},
         '.',
         {"ab", "0c", "99", "a", "x'", "07"},
         "(Dlit>='ab.0c.99')and(Dlit<='a.x''.07')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        TimeFilterModel model = filled(kDlitColumn, c.fields, c.separator);
        const DialogOutcome outcome = model.ok();
        // ASSERT stops the case if the dialog did not close, since the change and fields are only
        // checked after a close.
        ASSERT_TRUE(outcome.close);
        EXPECT_EQ(outcome.change.entry, (ColumnEntry{kDlitColumn, c.expected}));
        for (int f = 0; f < TimeFilterModel::kFields; ++f) {
            EXPECT_EQ(model.field(f), c.rewritten[f]) << "field " << f;
        }
    }
}

TEST(TimeFilterModelTest, CancelAndEscapePutTheColumnsListBack) {
    for (int column : {kTimeColumn, kDlitColumn}) {
        SCOPED_TRACE(column);
        TimeFilterModel model = filled(column, {"1", "1", "1", "1", "1", "1"});
        FilterChange back;
        back.listToAll = column;
        EXPECT_EQ(model.cancel(), DialogOutcome::closeWith(back));
        EXPECT_EQ(model.keyDown(kKeyEscape), DialogOutcome::closeWith(back));
        EXPECT_EQ(model.keyDown(' '), DialogOutcome{});
        // Cancel and key presses leave the typed fields as they were.
        EXPECT_EQ(model.field(0), "1");
    }
}

}  // namespace
}  // namespace velmora
