/*
 * Checks appending through a RowPlan against filling fields one by one and posting. The first test
 * appends the same 60 generated rows both ways into tables in separate folders and compares the
 * .dbf and .mdx bytes. The others check that a refused row adds no record and the next row still
 * goes in, that a plan made before a reopen is refused, and that field lists naming a field twice
 * or a field that does not exist are refused. Kinds are checked too: a date field takes an empty
 * text but not a date text, and a text field takes no date.
 */
#include "dbase/row_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dbase/table.h"
#include "platform/error.h"
#include "support/fixed_today.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using test::fixedToday;
using test::TempDir;

// Widths on either side of the ones the writing of a row treats apart (fewer than 4 and 8
// bytes, two, four and eight words, longer), then a field no value fills, and the index.
const std::vector<int> kWidths = {1, 3, 4, 7, 8, 9, 16, 17, 32, 33, 64, 65, 100};

// Field 0 is Date, fields 1 to 13 are the widths, 14 is In_Num (the key) and 15 is Calc, which
// m_textFields never names.
std::vector<FieldDef> planFields() {
    std::vector<FieldDef> f = {FieldDef::date("Date")};
    for (const int w : kWidths) f.push_back(FieldDef::character("C" + std::to_string(w), w));
    f.push_back(FieldDef::character("In_Num", 20));
    f.push_back(FieldDef::character("Calc", 20));
    return f;
}

const std::vector<IndexDef> kIndex = {{"Ind", "In_Num", false}};

struct Row {
    std::optional<Date> date;
    std::vector<std::string> texts;  // per field after Date, Calc left out
};

// Texts shorter than, as long as and longer than their fields, empty ones, cp1251 letters
// (bytes above 0x7F) and blanks inside; keys that repeat row after row, come back after
// others, and differ only in their last byte.
std::vector<Row> planRows() {
    const std::string letters = "\xC0\xE1\xFF\xA8z 9\xB8\xDF";
    const std::vector<std::string> keys = {
        "101", "101", "101", "7001234567890123456a", "7001234567890123456b", "101", "", "\xC0\xFF"};
    std::vector<Row> rows;
    for (int r = 0; r < 60; ++r) {
        Row row;
        // Every seventh row, starting at row 3, has no date. The month runs 1 to 3 for rows below
        // 60 and the day stays within 1 to 28, so every date given is valid.
        if (r % 7 != 3) row.date = Date{2003, 1 + r / 25, 1 + (r / 3) % 28};
        for (std::size_t f = 0; f < kWidths.size(); ++f) {
            const int w = kWidths[f];
            // For width 1, w - 1 is 0. The length picked cycles with row and field, so each width
            // meets every case. For example, row 5 of C1 gets 11 bytes, and row 0 gets none.
            const int lengths[] = {0, 1, w - 1, w, w + 1, w + 10, 2, 5};
            const int n = std::max(0, lengths[(static_cast<std::size_t>(r) + f) % 8]);
            std::string text;
            // Starting at letter r shifts each row's text, so blanks and high bytes fall at
            // different places.
            for (int i = 0; i < n; ++i) text += letters[static_cast<std::size_t>(i + r) % 9];
            row.texts.push_back(text);
        }
        // The key goes last, matching In_Num as the last text field. Its cycle of 8 has "101"
        // three times running, two keys differing in the last byte, an empty key and cp1251
        // letters.
        row.texts.push_back(keys[static_cast<std::size_t>(r) % keys.size()]);
        rows.push_back(row);
    }
    return rows;
}

class RowPlanTest : public ::testing::Test {
protected:
    TempDir m_dir;
    std::vector<int> m_textFields;
    const std::vector<int> m_dateFields = {0};

    RowPlanTest() {
        // Fields 1 to 14 in order, one per entry of Row::texts.
        for (std::size_t f = 1; f <= kWidths.size() + 1; ++f)
            m_textFields.push_back(static_cast<int>(f));
    }

    std::string create(Table& table, const std::string& folder) const {
        const std::string path = m_dir.file(folder + "/calls.dbf");
        std::filesystem::create_directories(m_dir.file(folder));
        table.create(path, planFields(), kIndex);
        return path;
    }

    bool appendThroughPlan(Table& table, const RowPlan& plan, const Row& row) const {
        const std::vector<std::string_view> texts(row.texts.begin(), row.texts.end());
        // A span of one date, for the single date field 0.
        return table.appendRow(plan, texts, {&row.date, 1});
    }
};

TEST_F(RowPlanTest, RowsAppendedThroughAPlanAreTheBytesOfRowsFilledFieldByField) {
    const std::vector<Row> rows = planRows();
    Table byField({}, &fixedToday);
    create(byField, "by_field");
    for (const Row& row : rows) {
        byField.append();
        byField.setDate(0, row.date);
        const std::vector<std::string_view> texts(row.texts.begin(), row.texts.end());
        byField.setTexts(m_textFields.data(), texts.data(), texts.size());
        ASSERT_TRUE(byField.post());
    }
    byField.close();

    Table planned({}, &fixedToday);
    create(planned, "planned");
    const RowPlan plan = planned.rowPlan(m_textFields, m_dateFields);
    for (const Row& row : rows) ASSERT_TRUE(appendThroughPlan(planned, plan, row));
    planned.close();

    // Equal bytes are only expected because both tables stamp the same fixed date.
    EXPECT_EQ(m_dir.read("planned/calls.dbf"), m_dir.read("by_field/calls.dbf"));
    EXPECT_EQ(m_dir.read("planned/calls.mdx"), m_dir.read("by_field/calls.mdx"));
}

TEST_F(RowPlanTest, ARowThePlanCannotWriteIsRefusedWholeAndTheNextOneIsTaken) {
    Table table({}, &fixedToday);
    create(table, "t");
    const RowPlan plan = table.rowPlan(m_textFields, m_dateFields);
    Row good = planRows()[1];
    ASSERT_TRUE(appendThroughPlan(table, plan, good));

    Row badDate = good;
    badDate.date = Date{2003, 2, 30};
    EXPECT_THROW(appendThroughPlan(table, plan, badDate), EngineError);
    // The refused row left no record behind.
    EXPECT_EQ(table.recordCount(), 1u);
    // The date the plan kept from the row before does not stand in for a date it refused.
    badDate.texts.back() = "102";
    EXPECT_THROW(appendThroughPlan(table, plan, badDate), EngineError);

    const std::vector<std::string_view> tooFew = {"x"};
    // One text against a plan for 14 text fields.
    EXPECT_THROW(table.appendRow(plan, tooFew, {&good.date, 1}), EngineError);

    ASSERT_TRUE(appendThroughPlan(table, plan, good));
    EXPECT_EQ(table.recordCount(), 2u);
    EXPECT_EQ(table.text(2, table.field("In_Num")), good.texts.back());
}

TEST_F(RowPlanTest, APlanFitsOnlyTheOpeningItWasMadeForAndNamesEachFieldOnce) {
    Table table({}, &fixedToday);
    const std::string path = create(table, "t");
    const RowPlan plan = table.rowPlan(m_textFields, m_dateFields);
    // After the reopen, the plan made on the earlier opening must be refused.
    table.reopen(OpenMode::Writable);
    EXPECT_THROW(appendThroughPlan(table, plan, planRows()[0]), EngineError);
    EXPECT_EQ(table.recordCount(), 0u);

    const std::vector<int> twice = {1, 2, 1};
    EXPECT_THROW(table.rowPlan(twice, {}), EngineError);
    const std::vector<int> dateAsText = {1, 0};
    // Field 1 is named both as text and as date, and field 0 is named both as date and as text.
    EXPECT_THROW(table.rowPlan(m_textFields, dateAsText), EngineError);
    const std::vector<int> missing = {99};
    EXPECT_THROW(table.rowPlan(missing, {}), EngineError);
}

TEST_F(RowPlanTest, FieldsGivenValuesOfTheWrongKindFailAsFieldByFieldUnlessTheTextIsEmpty) {
    Table table({}, &fixedToday);
    create(table, "t");
    const std::vector<int> dateField = {0};
    const RowPlan textIntoDate = table.rowPlan(dateField, {});
    const std::vector<std::string_view> empty = {""};
    ASSERT_TRUE(table.appendRow(textIntoDate, empty, {}));
    // The empty text left the date blank.
    EXPECT_EQ(table.date(1, 0), std::nullopt);
    const std::vector<std::string_view> text = {"20030101"};
    EXPECT_THROW(table.appendRow(textIntoDate, text, {}), EngineError);

    const std::vector<int> textField = {1};
    const RowPlan dateIntoText = table.rowPlan({}, textField);
    const std::optional<Date> date = Date{2003, 1, 1};
    // A text field named as a date is refused before any record is written, so the count stays at
    // the one empty-date row.
    EXPECT_THROW(table.appendRow(dateIntoText, {}, {&date, 1}), EngineError);
    EXPECT_EQ(table.recordCount(), 1u);
}

}  // namespace
}  // namespace velmora
