/*
 * Tests the printed report's page layout. planReportPages splits a number of call lines into page
 * plans, and layoutReport turns a ReportLines source and ReportLabels into pages of placed texts
 * and horizontal rules. NumberedLines gives fake call lines whose text encodes the line and
 * column, so a test can check that every field appears exactly once and in order. withRole picks
 * out a page's texts of one role. Positions are checked on a page 210 high whose rules run from 10
 * to 287, which is the report's measures plus the 10 mm margins.
 */
#include "output/report_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Call lines whose texts name their line and column, e.g. "7/Cost".
class NumberedLines : public ReportLines {
public:
    explicit NumberedLines(std::size_t count) : m_count(count) {}
    std::size_t size() const override { return m_count; }
    std::string text(std::size_t line, OutputColumn column) const override {
        return std::to_string(line) + "/" + std::to_string(static_cast<int>(column));
    }

private:
    // This is the count that size() reports. Any index below it yields a text, so the layout can
    // ask for any line it plans.
    std::size_t m_count;
};

// These labels pass through unchanged: the first returns as the Count text, the second as the
// Total text, and the third as every page's Stamp. Their figures need not agree with the number of
// lines laid out.
const ReportLabels kLabels{"Всего 3 записей", "Итого 6,5", "01.03.2003 9:05:07"};

// The pointers point into page.texts and keep the page's own order. They stay valid only while the
// page lives.
std::vector<const ReportText*> withRole(const ReportPage& page, ReportRole role) {
    std::vector<const ReportText*> found;
    for (const ReportText& t : page.texts) {
        if (t.role == role) found.push_back(&t);
    }
    return found;
}

// How many call lines each page gets, and where the totals go: 19 lines under the column
// titles on the first page, 20 on the others, and the totals on a page of their own when the
// last page has no room left for them.
TEST(ReportLayoutTest, PagesHoldWhatFitsAndTheTotalsFollowTheLastLine) {
    struct Case {
        std::size_t lines;
        std::vector<std::size_t> perPage;
    };
    // The totals take the room of one call line. With 18 lines, the first page holds them plus the
    // totals. With 19, the first page is full, so the totals get an empty second page. With 45,
    // the pages hold 19 + 20 = 39 lines and leave 6 lines and the totals for page 3. With 100, the
    // pages hold 19 + 4 × 20 = 99 lines, and a sixth page holds the last line.
    const Case cases[] = {
        {0, {0}},          {1, {1}},          {18, {18}},
        {19, {19, 0}},     {20, {19, 1}},     {38, {19, 19}},
        {39, {19, 20, 0}}, {45, {19, 20, 6}}, {100, {19, 20, 20, 20, 20, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const std::vector<ReportPagePlan> plans = planReportPages(c.lines);
        std::vector<std::size_t> perPage;
        std::size_t next = 0;
        for (const ReportPagePlan& p : plans) {
            perPage.push_back(p.lineCount);
            // Each plan starts where the previous one ended, so no line is skipped or repeated.
            EXPECT_EQ(p.firstLine, next);
            EXPECT_EQ(p.number, static_cast<int>(perPage.size()));
            EXPECT_EQ(p.columnTitles, p.number == 1);
            // Comparing addresses singles out the last plan: only that plan may carry a place for
            // the totals.
            EXPECT_EQ(p.totalsTop.has_value(), &p == &plans.back());
            next += p.lineCount;
        }
        EXPECT_EQ(perPage, c.perPage);
    }
}

// A list of three pages: page header and footer on each, the column titles on the first
// only, the totals once after the last line, every call line once, in order, with its twelve
// fields, and nothing reaching into the page footer.
TEST(ReportLayoutTest, LongListRepeatsHeaderAndFooterOnly) {
    // With 45 lines the pages take 19, 20 and 6 lines, so this test sees the first, middle and
    // last kinds of page.
    const NumberedLines lines(45);
    const std::vector<ReportPage> pages = layoutReport(lines, kLabels);
    ASSERT_EQ(pages.size(), 3u);
    std::vector<std::string> printed;
    for (const ReportPage& page : pages) {
        SCOPED_TRACE(page.number);
        const bool first = page.number == 1, last = page.number == 3;
        ASSERT_EQ(withRole(page, ReportRole::Title).size(), 1u);
        EXPECT_EQ(withRole(page, ReportRole::Title)[0]->text, "Tolvane");
        ASSERT_EQ(withRole(page, ReportRole::Stamp).size(), 1u);
        EXPECT_EQ(withRole(page, ReportRole::Stamp)[0]->text, kLabels.stamp);
        ASSERT_EQ(withRole(page, ReportRole::PageNumber).size(), 1u);
        EXPECT_EQ(withRole(page, ReportRole::PageNumber)[0]->text, std::to_string(page.number));
        EXPECT_EQ(withRole(page, ReportRole::ColumnTitles).size(), first ? 1u : 0u);
        EXPECT_EQ(withRole(page, ReportRole::Total).size(), last ? 1u : 0u);
        EXPECT_EQ(withRole(page, ReportRole::Count).size(), last ? 1u : 0u);
        // Rules: under the page header, under the column titles, over the totals, over the
        // page footer.
        EXPECT_EQ(page.rules.size(), 2u + (first ? 1 : 0) + (last ? 1 : 0));
        for (const ReportText* t : withRole(page, ReportRole::CallField)) {
            printed.push_back(t->text);
            EXPECT_EQ(t->text,
                      std::to_string(t->line) + "/" + std::to_string(static_cast<int>(t->column)));
            // The bottom of every call field must stay above the footer rule at 210 − 10 − 12.70 =
            // 187.30.
            EXPECT_LE(t->top + t->height, 210.0 - 10 - 12.70);
        }
    }
    // The expected order is line by line, with the twelve columns 0 to 11 inside each line. The
    // layout must therefore emit the fields in that order across and within pages.
    std::vector<std::string> expected;
    for (std::size_t line = 0; line < 45; ++line) {
        for (int column = 0; column < 12; ++column) {
            expected.push_back(std::to_string(line) + "/" + std::to_string(column));
        }
    }
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(withRole(pages.back(), ReportRole::Total)[0]->text, "Итого 6,5");
    EXPECT_EQ(withRole(pages.back(), ReportRole::Count)[0]->text, "Всего 3 записей");
}

// Even with no line, the one page still carries the column titles and the totals, with nothing
// between them.
TEST(ReportLayoutTest, NoLinePrintsTheHeadersAndTheTotals) {
    const std::vector<ReportPage> pages = layoutReport(NumberedLines(0), kLabels);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(withRole(pages[0], ReportRole::CallField).empty());
    EXPECT_EQ(withRole(pages[0], ReportRole::ColumnTitles).size(), 1u);
    EXPECT_EQ(withRole(pages[0], ReportRole::Total).size(), 1u);
    EXPECT_EQ(withRole(pages[0], ReportRole::Count).size(), 1u);
}

// Positions on the paper: the report's measures plus the 10 mm margins.
TEST(ReportLayoutTest, TextsSitAtTheirAnchors) {
    const std::vector<ReportPage> pages = layoutReport(NumberedLines(1), kLabels);
    ASSERT_EQ(pages.size(), 1u);
    const ReportPage& page = pages[0];
    // For roles other than CallField, the column argument is ignored and the first text of that
    // role is taken.
    const auto find = [&](ReportRole role, OutputColumn column = OutputColumn::Date) {
        const auto it = std::find_if(page.texts.begin(), page.texts.end(), [&](const auto& t) {
            return t.role == role && (role != ReportRole::CallField || t.column == column);
        });
        EXPECT_NE(it, page.texts.end());
        return *it;
    };
    struct Case {
        const char* what;
        ReportText text;
        TextAlign align;
        double x, top, width, pointSize;
        bool rightToLeft;
    };
    // The first call line's top is 10 + 10.58 + 11.38 = 31.96: the top margin, the page header and
    // the column titles.
    const double line = 10 + 10.58 + 11.38;  // top of the first call line
    // The totals band starts one call line's height (7.94) below the first line's top, because
    // this page has a single line.
    const double totals = line + 7.94;
    const double footer = 210 - 10 - 12.70;
    // Call fields sit 2.65 below their line's top. Only the number and direction fields have a
    // nonzero width: the number is centred in a 39.69 box, and the direction is right-aligned
    // right-to-left in a 20.64 box.
    const Case cases[] = {
        {"title", find(ReportRole::Title), TextAlign::Left, 10, 14.23, 0, 14, false},
        {"stamp", find(ReportRole::Stamp), TextAlign::Left, 35.40, 14.23, 0, 14, false},
        {"column titles", find(ReportRole::ColumnTitles), TextAlign::Left, 10, 26.40, 0, 10, false},
        {"date", find(ReportRole::CallField, OutputColumn::Date), TextAlign::Center, 19.00,
         line + 2.65, 0, 10, false},
        {"time", find(ReportRole::CallField, OutputColumn::Time), TextAlign::Center, 36.59,
         line + 2.65, 0, 10, false},
        {"duration", find(ReportRole::CallField, OutputColumn::Dlit), TextAlign::Center, 51.80,
         line + 2.65, 0, 10, false},
        {"extension", find(ReportRole::CallField, OutputColumn::In_Num), TextAlign::Right, 80.38,
         line + 2.65, 0, 10, false},
        {"trunk line", find(ReportRole::CallField, OutputColumn::Ext_Line), TextAlign::Right,
         103.13, line + 2.65, 0, 10, false},
        {"number", find(ReportRole::CallField, OutputColumn::Phone_Num), TextAlign::Center, 104.72,
         line + 2.65, 39.69, 10, false},
        {"account", find(ReportRole::CallField, OutputColumn::Bill_Code), TextAlign::Right, 158.96,
         line + 2.65, 0, 10, false},
        {"cost", find(ReportRole::CallField, OutputColumn::Cost), TextAlign::Right, 176.95,
         line + 2.65, 0, 10, false},
        {"direction", find(ReportRole::CallField, OutputColumn::Dir), TextAlign::Right, 178.80,
         line + 2.65, 20.64, 10, true},
        {"place", find(ReportRole::CallField, OutputColumn::Place), TextAlign::Center, 214.26,
         line + 2.65, 0, 10, false},
        {"property 1", find(ReportRole::CallField, OutputColumn::Prop_1), TextAlign::Center, 239.13,
         line + 2.65, 0, 10, false},
        {"property 2", find(ReportRole::CallField, OutputColumn::Prop_2), TextAlign::Center, 261.35,
         line + 2.65, 0, 10, false},
        {"total", find(ReportRole::Total), TextAlign::Right, 176.95, totals + 3.97, 0, 10, false},
        {"count", find(ReportRole::Count), TextAlign::Right, 269.82, totals + 3.44, 0, 10, false},
        {"page number", find(ReportRole::PageNumber), TextAlign::Right, 287, footer + 4.23, 0, 12,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.text.align, c.align);
        EXPECT_NEAR(c.text.x, c.x, 1e-9);
        EXPECT_NEAR(c.text.top, c.top, 1e-9);
        EXPECT_NEAR(c.text.width, c.width, 1e-9);
        EXPECT_EQ(c.text.font, (ReportFont{"Arial", c.pointSize}));
        EXPECT_EQ(c.text.rightToLeft, c.rightToLeft);
        if (c.text.role == ReportRole::CallField) {
            // The height is checked only for call fields. The other roles are not held to 4.50.
            EXPECT_NEAR(c.text.height, 4.50, 1e-9);
        }
    }
    // The column titles form a single text whose spaces line the captions up over the fields.
    EXPECT_EQ(find(ReportRole::ColumnTitles).text,
              "     Дата        Время      Длит.   Внутр. номер  Внеш. линия     Телефонный номер"
              "    Код счета Стоимость Направление Местоположение Свойство №1 Свойство №2");

    std::vector<double> rules;
    for (const ReportRule& r : page.rules) {
        EXPECT_NEAR(r.x1, 10, 1e-9);
        EXPECT_NEAR(r.x2, 287, 1e-9);
        rules.push_back(r.y);
    }
    // The rule heights are 10 + 10.58 = 20.58 under the page header, 31.96 under the column
    // titles, then the totals band, then the footer at 187.30.
    const std::vector<double> expected = {20.58, line, totals, footer};
    ASSERT_EQ(rules.size(), expected.size());
    for (std::size_t i = 0; i < rules.size(); ++i) EXPECT_NEAR(rules[i], expected[i], 1e-9);
}

}  // namespace
}  // namespace velmora
