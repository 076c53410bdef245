/*
 * Tests the zones and codes viewer model. It checks four column headers with the coefficient
 * column hidden, the row count and the Open outcome, cell texts given back as UTF-8, empty text
 * outside the table, and exit closing the viewer.
 */
#include "tariff/code_viewer_model.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace velmora {
namespace {

TEST(CodeViewerModelTest, ShowsCodeNameAndZoneAndKeepsTheCoefficientHidden) {
    // Names go in as CP1251, yet cell() is expected to return them in UTF-8.
    const CodeViewerModel viewer({{"495", utf8ToCp1251("Москва"), "1", "2,5"},
                                  {"4955", utf8ToCp1251("Зеленоград"), "9", ""}});
    const CodeViewerView expected{
        {{"Код города", true}, {"Название города", true}, {"Номер зоны", true}, {"Тариф", false}},
        2,
        CodeViewerOutcome::Open};
    EXPECT_EQ(viewer.view(), expected);

    struct Case {
        std::size_t row;
        int column;
        const char* text;
    };
    // {2,0} lies past the last row and {0,4} and {0,-1} lie outside the columns, so all three give
    // "". The hidden column 3 still answers with its text.
    const Case cases[] = {{0, 0, "495"}, {0, 1, "Москва"},     {0, 2, "1"},
                          {0, 3, "2,5"}, {1, 1, "Зеленоград"}, {1, 3, ""},
                          {2, 0, ""},    {0, 4, ""},           {0, -1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        EXPECT_EQ(viewer.cell(c.row, c.column), c.text);
    }
}

TEST(CodeViewerModelTest, ExitClosesAnEmptyViewerToo) {
    // Exit closes the viewer even when there are no rows at all.
    CodeViewerModel viewer({});
    EXPECT_EQ(viewer.view().rows, 0u);
    viewer.exit();
    EXPECT_EQ(viewer.outcome(), CodeViewerOutcome::Closed);
}

}  // namespace
}  // namespace velmora
