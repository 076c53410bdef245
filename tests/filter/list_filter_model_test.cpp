/*
 * Checks the list filter dialog model: how memo text splits into lines, how ok() turns those lines
 * into an or-joined expression on one column, and what cancel and key presses return. On a column
 * with a lookup, a bound substitution map turns names back into keys. Each test builds a model
 * through forColumn or forPrefixes, sets the memo text, and compares the returned DialogOutcome
 * with one made by refuse or closeWith.
 */
#include "filter/list_filter_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "substitution/substitution_map.h"

namespace velmora {
namespace {

TEST(ListFilterModelTest, MemoLinesCountAsTheMemoDoes) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // One trailing newline adds no line, but each further newline adds an empty one, so
    // "101\n102\n\n" gives three lines, the last empty. CRLF counts as a single break, while a
    // lone CR stays inside its line.
    const Case cases[] = {
        {"", {}},
        {"101", {"101"}},
        {"101\n102", {"101", "102"}},
        {"101\n102\n", {"101", "102"}},
        {"101\n102\n\n", {"101", "102", ""}},
        {"\n", {""}},
        {"\n\n", {"", ""}},
        {"101\r\n102\r\n", {"101", "102"}},
        {"a\rb", {"a\rb"}},
        {"a\r", {"a\r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(memoLines(c.text), c.lines);
    }
}

// A null bound means the column has no substitution map. The memo is set after forColumn, as the
// dialog would fill it.
ListFilterModel listOn(int column, const std::string& memo,
                       const SubstitutionMap* bound = nullptr) {
    ListFilterModel model = ListFilterModel::forColumn(column, bound);
    model.setMemoText(memo);
    return model;
}

// Keys 7 and 9 share one name, so a lookup by name has to pick one row. The key "O'1" tests quote
// doubling. The map is static so that the pointers kept in the Case tables stay valid.
const SubstitutionMap& lines() {
    static const SubstitutionMap map({{"7", utf8ToCp1251("Город")},
                                      {"8", utf8ToCp1251("Межгород")},
                                      {"9", utf8ToCp1251("Город")},
                                      {"O'1", "Quote"}});
    return map;
}

TEST(ListFilterModelTest, EmptyListIsRefusedInBothModes) {
    const DialogOutcome refused = DialogOutcome::refuse("Список пуст!", "Сообщение");
    EXPECT_EQ(listOn(kInNumColumn, "").ok(), refused);
    // An empty prefix vector is refused with the same message and caption as an empty memo.
    EXPECT_EQ(ListFilterModel::forPrefixes({}).ok(), refused);
}

TEST(ListFilterModelTest, OkSetsTheListOfTheColumn) {
    const std::string town = utf8ToCp1251("Город");
    const std::string trunk = utf8ToCp1251("Межгород");
    struct Case {
        const char* what;
        int column;
        const SubstitutionMap* bound;
        std::string memo;
        std::string expected;
        bool reopen;
    };
    // Each line becomes (Column='value'), the pieces are joined by "or" inside one outer pair of
    // parentheses, and quotes are doubled. On a bound column the name maps to key 7, the first
    // row, not 9, and the unknown "none" is dropped; reopen is then true. Cost does no lookup even
    // with a map, so the name goes in as typed.
    const Case cases[] = {
        {"unbound, an empty line kept", kInNumColumn, nullptr, "101\n102\n\n",
         "((In_Num='101')or(In_Num='102')or(In_Num=''))", false},
        {"one value", kDirColumn, nullptr, "7", "((Dir='7'))", false},
        {"a quote doubled", kPlaceColumn, nullptr, "it's", "((Place='it''s'))", false},
        {"bound: first row per name, unknown names left out", kExtLineColumn, &lines(),
         town + "\nnone\n" + trunk, "((Ext_Line='7')or(Ext_Line='8'))", true},
        {"bound key with a quote", kPhoneNumColumn, &lines(), "Quote", "((Phone_Num='O''1'))",
         true},
        {"no lookup but on In_Num, Ext_Line and Phone_Num", kCostColumn, &lines(), town,
         "((Cost='" + town + "'))", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the listed fields are set; every other field keeps its default for the comparison.
        FilterChange expected;
        expected.entry = ColumnEntry{c.column, c.expected};
        expected.filtering = TableFiltering::Apply;
        expected.reopen = c.reopen;
        expected.refreshCount = true;
        EXPECT_EQ(listOn(c.column, c.memo, c.bound).ok(), DialogOutcome::closeWith(expected));
    }
}

// Never "()": a bound list of which no line is a name would hide every call unexplained.
TEST(ListFilterModelTest, BoundListWithoutAnyKnownNameIsRefused) {
    // "7" is a key, not a name, so it counts as unknown like "nobody", and no line is left.
    const ListFilterModel model = listOn(kExtLineColumn, "7\nnobody\n", &lines());
    EXPECT_EQ(model.ok(),
              DialogOutcome::refuse("Ни одно из названий не найдено в привязанной таблице!",
                                    "Сообщение"));
}

// Cancel both puts the column's list back to all and switches filtering off; Escape only puts the
// list back.
TEST(ListFilterModelTest, CancelSwitchesFilteringOffEscapeDoesNot) {
    const ListFilterModel model = listOn(kBillCodeColumn, "1");
    FilterChange cancelled;
    cancelled.listToAll = kBillCodeColumn;
    cancelled.filtering = TableFiltering::SwitchOff;
    EXPECT_EQ(model.cancel(), DialogOutcome::closeWith(cancelled));
    FilterChange escaped;
    escaped.listToAll = kBillCodeColumn;
    EXPECT_EQ(model.keyDown(kKeyEscape), DialogOutcome::closeWith(escaped));
    // Enter is the memo's new line.
    EXPECT_EQ(model.keyDown(kKeyEnter), DialogOutcome{});
}

TEST(ListFilterModelTest, PrefixMode) {
    // The memo shows the prefixes joined by "\n" with no trailing newline.
    ListFilterModel model = ListFilterModel::forPrefixes({"8", "810"});
    EXPECT_EQ(model.mode(), ListFilterModel::Mode::Prefix);
    EXPECT_STREQ(model.caption(), "Список префиксов");
    EXPECT_EQ(model.memoText(), "8\n810");

    model.setMemoText("8\n810\n7\n");
    DialogOutcome done = DialogOutcome::closeWith({});
    done.prefixes = std::vector<std::string>{"8", "810", "7"};
    // In prefix mode, ok() returns the lines as prefixes, dropping the trailing newline, and an
    // empty FilterChange.
    EXPECT_EQ(model.ok(), done);
    EXPECT_EQ(model.cancel(), DialogOutcome::closeWith({}));
    EXPECT_EQ(model.keyDown(kKeyEscape), DialogOutcome::closeWith({}));
}

TEST(ListFilterModelTest, ListModeCaptionStartsWithLatinC) {
    const ListFilterModel model = ListFilterModel::forColumn(kDirColumn, nullptr);
    EXPECT_EQ(model.mode(), ListFilterModel::Mode::List);
    // The expected text is built from a separate "C" so that the Latin letter, not the Cyrillic
    // one, is what is checked.
    EXPECT_EQ(std::string(model.caption()), std::string("C") + "писок");
}

}  // namespace
}  // namespace velmora
