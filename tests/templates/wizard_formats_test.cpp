/*
 * Exercises the format composer for date, time and duration columns. A sample fragment is cut into
 * pieces by marking each piece's end, and each piece is accepted as a named element. The composer
 * keeps the piece start, the pattern so far and the last separator. The accept whose piece reaches
 * the fragment's end returns the finished format: the separator followed by the pattern. The
 * ready-made format lists and each kind's captions are checked too.
 */
#include "templates/wizard_formats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

// One marked piece: where its end is clicked and which element it is.
struct Piece {
    // Exclusive end position in the fragment, passed to markTo.
    int end;
    std::string element;
};

// Elements are chosen by their shown name; an unknown name records a failure and yields -1, which
// accept refuses.
int elementIndex(ItemKind kind, const std::string& name) {
    const auto& elements = composerElements(kind);
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (elements[i] == name) return static_cast<int>(i);
    ADD_FAILURE() << "no element " << name;
    return -1;
}

// Composes a format from the pieces; returns the finished format string, "" if unfinished.
std::string compose(FormatComposer& c, ItemKind kind, const std::string& fragment,
                    const std::vector<Piece>& pieces) {
    c.start(kind, fragment);
    for (const Piece& p : pieces) {
        EXPECT_TRUE(c.markTo(p.end)) << p.end;
        // Stops at the first accept that finishes the format, so any pieces listed after it are
        // never applied.
        if (auto done = c.accept(elementIndex(kind, p.element))) return *done;
    }
    return "";
}

TEST(WizardFormats, ReadyMadeListsAndCaptions) {
    ASSERT_EQ(readyFormats(ItemKind::Date).size(), 3u);
    EXPECT_EQ(readyFormats(ItemKind::Date)[0].shown, "MM/DD");
    // The stored form puts the format's separator in front of the shown text, as the composer
    // does.
    EXPECT_EQ(readyFormats(ItemKind::Date)[0].stored, "/MM/DD");
    EXPECT_EQ(readyFormats(ItemKind::Time)[1].stored, ":HH:NNam/pm");
    EXPECT_EQ(readyFormats(ItemKind::Duration)[1].shown, "HH:MM'SS");
    EXPECT_EQ(readyFormats(ItemKind::Duration)[1].stored,
              readyFormats(ItemKind::Duration)[2].stored);
    EXPECT_TRUE(readyFormats(ItemKind::In_Num).empty());

    EXPECT_EQ(formatListCaption(ItemKind::Date), "Укажите формат даты");
    EXPECT_EQ(formatListCaption(ItemKind::Duration), "Укажите формат времени");
    EXPECT_EQ(fragmentCaption(ItemKind::Date), "Пример Даты");
    EXPECT_EQ(fragmentCaption(ItemKind::Time), "Пример Времени");
    EXPECT_EQ(composerElements(ItemKind::Time).back(), "AM/PM");
    EXPECT_EQ(composerElements(ItemKind::Duration).size(), 4u);
}

TEST(WizardFormats, WorkedExamplesAndSeparatorRules) {
    struct Case {
        const char* name;
        ItemKind kind;
        std::string fragment;
        std::vector<Piece> pieces;
        std::string format;
        std::string pattern;
    };
    // In "12.03.03" each two-digit piece adds its element letter twice, and each separator piece
    // copies the sample character into the pattern. The format is the last separator "." followed
    // by "DD.MM.YY". With no separator piece nothing is prefixed.
    const Case cases[] = {
        {"date 12.03.03",
         ItemKind::Date,
         "12.03.03",
         {{2, "Дни"}, {3, "Разделитель"}, {5, "Месяцы"}, {6, "Разделитель"}, {8, "Годы"}},
         ".DD.MM.YY",
         "DD.MM.YY"},
        {"time 10:15PM keeps the sample's letters",
         ItemKind::Time,
         "10:15PM",
         {{2, "Часы"}, {3, "Разделитель"}, {5, "Минуты"}, {7, "AM/PM"}},
         ":HH:NNPM",
         "HH:NNPM"},
        {"no separator piece",
         ItemKind::Date,
         "120303",
         {{2, "Дни"}, {4, "Месяцы"}, {6, "Годы"}},
         "DDMMYY",
         "DDMMYY"},
        {"the later separator wins",
         ItemKind::Duration,
         "01:02'03",
         {{2, "Часы"}, {3, "Разделитель"}, {5, "Минуты"}, {6, "Разделитель"}, {8, "Секунды"}},
         "'HH:NN'SS",
         "HH:NN'SS"},
        {"one piece for the whole column", ItemKind::Date, "2026", {{4, "Годы"}}, "YYYY", "YYYY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormatComposer composer;
        EXPECT_EQ(compose(composer, c.kind, c.fragment, c.pieces), c.format);
        EXPECT_EQ(composer.pattern(), c.pattern);
        EXPECT_EQ(composer.separator(), "");  // emptied once the format is finished
    }
}

TEST(WizardFormats, MarkingAtOrBeforeThePieceStartIsRefused) {
    FormatComposer c;
    c.start(ItemKind::Date, "12.03.03");
    EXPECT_FALSE(c.markTo(0));
    ASSERT_TRUE(c.markTo(2));
    EXPECT_FALSE(c.pieceEndsFragment());
    // The piece 0..2 ends short of the fragment, so accepting it returns no format but moves the
    // piece start to 2.
    EXPECT_FALSE(c.accept(0));
    EXPECT_EQ(c.pieceStart(), 2);

    EXPECT_FALSE(c.markTo(2));  // at the piece start
    EXPECT_FALSE(c.markTo(1));  // before it
    EXPECT_EQ(c.pieceLength(), 0);
    // Accepting with nothing marked, or with no element, adds nothing and does not move.
    EXPECT_FALSE(c.accept(3));
    ASSERT_TRUE(c.markTo(3));
    EXPECT_FALSE(c.accept(-1));
    EXPECT_EQ(c.pattern(), "DD");
    EXPECT_EQ(c.pieceStart(), 2);
    EXPECT_EQ(c.separator(), "");
}

TEST(WizardFormats, RestartKeepsTheSeparatorButEmptiesThePattern) {
    FormatComposer c;
    c.start(ItemKind::Time, "10:15");
    c.markTo(2);
    c.accept(0);
    c.markTo(3);
    c.accept(3);
    EXPECT_EQ(c.separator(), ":");
    c.restart();
    EXPECT_EQ(c.pattern(), "");
    EXPECT_EQ(c.pieceStart(), 0);
    EXPECT_EQ(c.separator(), ":");
    // Hours over the whole five-character fragment writes five H letters, and the kept ":" still
    // leads the format.
    c.markTo(5);
    EXPECT_EQ(c.accept(0), ":HHHHH");
}

}  // namespace
}  // namespace velmora
