/*
 * Tests ReportPreviewModel, which wraps a ReportLines source and labels. view() gives the caption
 * and page count. page(i) lays out page i only when asked and throws std::out_of_range past the
 * last page. CountedLines returns the line number as every field's text, so the first CallField on
 * a page names that page's first line.
 */
#include "output/report_preview_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace velmora {
namespace {

class CountedLines : public ReportLines {
public:
    explicit CountedLines(std::size_t count) : m_count(count) {}
    std::size_t size() const override { return m_count; }
    std::string text(std::size_t line, OutputColumn) const override { return std::to_string(line); }

private:
    std::size_t m_count;
};

// The preview's pages are the report's pages, each laid out when asked for: the right lines
// on the right page, the labels where the layout puts them.
TEST(ReportPreviewModelTest, PagesAreTheReportsPagesLaidOutOnDemand) {
    struct Case {
        std::size_t lines;
        std::size_t pages;
        std::size_t firstLineOfLastPage;
    };
    const Case cases[] = {{0, 1, 0}, {18, 1, 0}, {45, 3, 39}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const CountedLines lines(c.lines);
        const ReportPreviewModel preview(lines, {"Всего N записей", "Итого 0", "stamp"});
        EXPECT_EQ(preview.view(),
                  (ReportPreviewView{"Предварительный просмотр отчета", c.pages, {}}));
        const ReportPage last = preview.page(c.pages - 1);
        EXPECT_EQ(last.number, static_cast<int>(c.pages));
        bool totals = false;
        std::optional<std::size_t> firstLine;
        for (const ReportText& t : last.texts) {
            if (t.role == ReportRole::Total) totals = t.text == "Итого 0";
            if (t.role == ReportRole::CallField && !firstLine) firstLine = t.line;
        }
        EXPECT_TRUE(totals);
        // With no lines there is no CallField, so firstLine stays empty and is not compared.
        if (c.lines > 0) {
            EXPECT_EQ(firstLine, c.firstLineOfLastPage);
        }
        EXPECT_THROW(preview.page(c.pages), std::out_of_range);
    }
}

}  // namespace
}  // namespace velmora
