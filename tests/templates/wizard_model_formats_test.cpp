// The wizard model's date, time and duration formats: ready-made choices and the composer.

#include <gtest/gtest.h>

#include <string>

#include "templates/wizard_model.h"
#include "templates/wizard_rig.h"

namespace velmora {
namespace {

using test::WizardRig;

constexpr int code(ItemKind k) { return static_cast<int>(k); }

TEST(WizardModelFormats, ComposerRefusalsAndRestart) {
    WizardRig w;
    w.loadSample("10:15PM\r\n");
    w.model.markColumnEnd(7);
    w.model.chooseKind(code(ItemKind::Time));
    w.model.chooseFormat(3);
    WizardView v = w.view();
    EXPECT_EQ(v.elements.size(), 5u);
    EXPECT_EQ(v.fragmentCaption, "Пример Времени");
    EXPECT_EQ(v.fragmentSelection, (TextSelection{0, 0}));
    EXPECT_FALSE(v.elementEnabled);
    EXPECT_FALSE(v.pieceEnabled);
    w.piece(2, 0, "Далее...");
    // Pressed again before the next piece is marked, it adds nothing and stays put.
    EXPECT_TRUE(w.view().elementEnabled);
    EXPECT_TRUE(w.view().pieceEnabled);
    EXPECT_EQ(w.view().element, -1);
    w.model.acceptPiece();
    EXPECT_EQ(w.view().fragmentSelection, (TextSelection{2, 0}));

    // A click at or before the piece start marks nothing.
    w.model.markPieceEnd(1);
    v = w.view();
    EXPECT_EQ(v.fragmentSelection, (TextSelection{1, 0}));
    EXPECT_FALSE(v.elementEnabled);
    EXPECT_FALSE(v.pieceEnabled);
    w.model.markPieceEnd(3);
    EXPECT_EQ(w.view().fragmentSelection, (TextSelection{2, 1}));

    w.piece(3, 3, "Далее...");
    w.piece(5, 1, "Далее...");
    w.piece(7, 4, "Готово");  // AM/PM: the sample's letters
    v = w.view();
    EXPECT_EQ(v.pattern, "HH:NNPM");
    EXPECT_TRUE(v.patternVisible);
    EXPECT_FALSE(v.fragmentEnabled);
    EXPECT_FALSE(v.elementEnabled);
    EXPECT_FALSE(v.pieceEnabled);

    // Starting again empties the pattern but keeps the finished format.
    w.model.restartFormat();
    v = w.view();
    EXPECT_FALSE(v.patternVisible);
    EXPECT_EQ(v.pattern, "");
    EXPECT_TRUE(v.fragmentEnabled);
    EXPECT_EQ(v.fragmentSelection, (TextSelection{0, 0}));
    EXPECT_TRUE(v.nextEnabled);
    w.model.next();
    EXPECT_EQ(w.save("t.atc"), "0\n7\n2\n1\n:HH:NNPM\n");
}

// The piece button reads "Готово" while the marked piece ends the fragment, and a new mark
// short of the end turns it back.
TEST(WizardModelFormats, PieceButtonFollowsTheMark) {
    WizardRig w;
    w.loadSample("120303\r\n");
    w.model.markColumnEnd(6);
    w.model.chooseKind(code(ItemKind::Date));
    w.model.chooseFormat(3);
    w.model.markPieceEnd(6);
    w.model.chooseElement(0);
    EXPECT_EQ(w.view().pieceCaption, "Готово");
    w.model.markPieceEnd(2);
    EXPECT_EQ(w.view().pieceCaption, "Далее...");
    EXPECT_FALSE(w.view().pieceEnabled);
}

TEST(WizardModelFormats, ChoosingAFormatAgainDropsTheComposition) {
    WizardRig w;
    w.loadSample("1203\r\n");
    w.model.markColumnEnd(4);
    w.model.chooseKind(code(ItemKind::Duration));
    w.model.chooseFormat(3);
    w.piece(2, 1, "Далее...");
    w.piece(4, 2, "Готово");
    EXPECT_EQ(w.view().pattern, "NNSS");

    w.model.chooseFormat(0);
    const WizardView v = w.view();
    EXPECT_FALSE(v.patternVisible);
    EXPECT_EQ(v.fragment, "");
    EXPECT_FALSE(v.fragmentEnabled);
    EXPECT_EQ(v.pieceCaption, "Далее...");
    EXPECT_TRUE(v.nextEnabled);
    w.model.next();
    EXPECT_EQ(w.save("d.atc"), "0\n4\n3\n0\n:HH:NN\n");
}

// A template has one format per kind: every date column gets the one settled last.
TEST(WizardModelFormats, DateColumnsShareTheFormatSettledLast) {
    WizardRig w;
    w.loadSample("01/02/03 04.05.06\r\n");
    w.model.markColumnEnd(9);
    w.model.chooseKind(code(ItemKind::Date));
    w.model.chooseFormat(1);  // "DD/MM/YY"
    w.model.next();
    w.typeLength(8);
    w.model.chooseKind(code(ItemKind::Date));
    w.model.chooseFormat(2);  // "DD.MM.YY"
    w.model.next();
    EXPECT_EQ(w.save("two.atc"), "0\n9\n1\n1\n.DD.MM.YY\n9\n8\n1\n1\n.DD.MM.YY\n");
}

}  // namespace
}  // namespace velmora
