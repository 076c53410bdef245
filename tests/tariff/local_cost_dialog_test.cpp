/*
 * Tests the local call cost dialog. The initial text uses the given separator with at most two
 * decimals, ok() accepts numbers and refuses anything else with a message, the outcome moves from
 * Open to Accepted or Cancelled and then stays there, and a stored cost shows again exactly as it
 * was typed.
 */
#include "tariff/local_cost_dialog.h"

#include <gtest/gtest.h>

#include "support/scripted_prompts.h"

namespace velmora {
namespace {

TEST(LocalCostDialogTest, ShowsTheCostWithTwoDecimalsAtMost) {
    struct Case {
        double cost;
        char separator;
        const char* shown;
    };
    // Trailing zeros are dropped ("100", "1,5") and 2.345 is shown as "2,35".
    const Case cases[] = {{0, ',', "0"},        {1.5, ',', "1,5"},   {1.5, '.', "1.5"},
                          {2.345, ',', "2,35"}, {-1.2, ',', "-1,2"}, {100, ',', "100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // A fresh double with nothing scripted, so any message shown while building or viewing the
        // dialog fails the case.
        test::ScriptedPrompts prompts;
        const LocalCostDialog dialog(c.cost, c.separator, prompts);
        EXPECT_EQ(dialog.view(), (LocalCostView{c.shown, LocalCostOutcome::Open}));
    }
}

TEST(LocalCostDialogTest, OkTakesAnyNumberAndRefusesTheRest) {
    const char* const empty = "Не введена стоимость местного звонка!";
    const char* const notNumber = "Некорректный числовой формат при вводе коофициентов!";
    struct Case {
        const char* text;
        char separator;
        std::optional<double> cost;
        const char* message;
    };
    // Surrounding blanks, negatives and zero are accepted. An empty text gets its own message.
    // "1.5" with a comma separator, a lone blank, a trailing separator and the out-of-range
    // "1e999" all get the format message.
    const Case cases[] = {
        {"1,5", ',', 1.5, nullptr},
        {"1.5", '.', 1.5, nullptr},
        {"0", ',', 0.0, nullptr},
        {"-2", ',', -2.0, nullptr},
        {" 3 ", ',', 3.0, nullptr},
        {"", ',', std::nullopt, empty},
        {"1.5", ',', std::nullopt, notNumber},
        {"abc", ',', std::nullopt, notNumber},
        {" ", ',', std::nullopt, notNumber},
        {"1,5,", ',', std::nullopt, notNumber},
        {"1e999", ',', std::nullopt, notNumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        test::ScriptedPrompts prompts;
        // A null message marks an accepted case, in which no message may appear at all.
        if (c.message) prompts.expectMessage(c.message, "Сообщение");
        // The initial cost 7 never equals any expected cost, so a matching result can only come
        // from the text.
        LocalCostDialog dialog(7, c.separator, prompts);
        dialog.setText(c.text);
        dialog.ok();
        // Verified inside the loop, so a missing message is reported under this case's trace.
        prompts.verifyAllShown();
        EXPECT_EQ(dialog.cost(), c.cost);
        // A refused text stays in the box for the person to mend.
        EXPECT_EQ(dialog.view(), (LocalCostView{c.text, c.cost ? LocalCostOutcome::Accepted
                                                               : LocalCostOutcome::Open}));
    }
}

// After a refusal the dialog goes on: the mended text is taken. Cancel ends it with no cost,
// and events after the end change nothing.
TEST(LocalCostDialogTest, StaysOpenUntilOkTakesANumberOrCancelEndsIt) {
    test::ScriptedPrompts prompts;
    prompts.expectMessage("Не введена стоимость местного звонка!", "Сообщение");
    LocalCostDialog dialog(0, ',', prompts);
    dialog.setText("");
    dialog.ok();
    dialog.setText("2,5");
    dialog.ok();
    EXPECT_EQ(dialog.cost(), 2.5);
    // After acceptance, neither the new text nor cancel changes anything: the view keeps "2,5" and
    // Accepted.
    dialog.setText("9");
    dialog.cancel();
    EXPECT_EQ(dialog.view(), (LocalCostView{"2,5", LocalCostOutcome::Accepted}));

    // Reuses prompts whose script is used up, so any message here fails the test.
    LocalCostDialog cancelled(1.5, ',', prompts);
    cancelled.setText("3");
    cancelled.cancel();
    // An ok() after cancel() does not accept the "3" typed earlier.
    cancelled.ok();
    EXPECT_EQ(cancelled.cost(), std::nullopt);
    EXPECT_EQ(cancelled.outcome(), LocalCostOutcome::Cancelled);
}

// Typed as 1,5 on a comma locale, stored as 1.5 and shown again as 1,5 next time.
TEST(LocalCostDialogTest, StoredCostShowsAgainAsTyped) {
    test::ScriptedPrompts prompts;
    LocalCostDialog first(0, ',', prompts);
    first.setText("1,5");
    first.ok();
    const std::optional<double> stored = first.cost();
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, 1.5);
    // 1.5 stored from "1,5" shows again as "1,5" with a comma separator.
    EXPECT_EQ(LocalCostDialog(*stored, ',', prompts).text(), "1,5");
}

}  // namespace
}  // namespace velmora
