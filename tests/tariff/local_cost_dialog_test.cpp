#include "tariff/local_cost_dialog.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(LocalCostDialogTest, ShowsTheCostWithTwoDecimalsAtMost) {
    struct Case {
        double cost;
        char separator;
        const char* shown;
    };
    const Case cases[] = {{0, ',', "0"},        {1.5, ',', "1,5"},   {1.5, '.', "1.5"},
                          {2.345, ',', "2,35"}, {-1.2, ',', "-1,2"}, {100, ',', "100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(LocalCostDialog(c.cost, c.separator).text(), c.shown);
    }
}

TEST(LocalCostDialogTest, OkTakesAnyNumberAndRefusesTheRest) {
    const LocalCostDialog::Message empty{"Не введена стоимость местного звонка!", "Сообщение"};
    const LocalCostDialog::Message notNumber{"Некорректный числовой формат при вводе коофициентов!",
                                             "Сообщение"};
    struct Case {
        const char* text;
        char separator;
        std::optional<double> cost;
        std::optional<LocalCostDialog::Message> message;
    };
    const Case cases[] = {
        {"1,5", ',', 1.5, std::nullopt},         {"1.5", '.', 1.5, std::nullopt},
        {"0", ',', 0.0, std::nullopt},           {"-2", ',', -2.0, std::nullopt},
        {" 3 ", ',', 3.0, std::nullopt},         {"", ',', std::nullopt, empty},
        {"1.5", ',', std::nullopt, notNumber},   {"abc", ',', std::nullopt, notNumber},
        {" ", ',', std::nullopt, notNumber},     {"1,5,", ',', std::nullopt, notNumber},
        {"1e999", ',', std::nullopt, notNumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        LocalCostDialog dialog(7, c.separator);
        dialog.setText(c.text);
        const LocalCostDialog::Outcome outcome = dialog.ok();
        EXPECT_EQ(outcome.cost, c.cost);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.closes(), c.cost.has_value());
    }
}

// Typed as 1,5 on a comma locale, stored as 1.5 and shown again as 1,5 next time.
TEST(LocalCostDialogTest, StoredCostShowsAgainAsTyped) {
    LocalCostDialog first(0, ',');
    first.setText("1,5");
    const std::optional<double> stored = first.ok().cost;
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, 1.5);
    EXPECT_EQ(LocalCostDialog(*stored, ',').text(), "1,5");
}

}  // namespace
}  // namespace velmora
