/*
 * Tests FilterExpr, which parses a filter text in cp1251 against a list of field layouts and then
 * tests raw record bytes with matches. recordOf builds the bytes of a Row in a fixed 30-byte
 * layout. parse converts the UTF-8 test text and passes the default system formats and the year
 * 2003, while parseExact copies a cp1251 text into a buffer of exactly its size. The tests cover
 * text and date comparisons, long or-lists of values, precedence, quoting, empty filters, error
 * messages with positions, cut and deeply nested texts, and visibleRecords, which combines an
 * expression with a filter on each record.
 */
#include "dbase/filter_expr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/error.h"

namespace velmora {
namespace {

// A record of four fields: the deletion flag, then Date (8), In_Num (5), Cost (6), Place (10).
std::vector<FieldLayout> layout() {
    // Offsets count from the start of the record: Date covers bytes 1 to 8, In_Num 9 to 13, Cost
    // 14 to 19 and Place 20 to 29, so a record is 30 bytes.
    return {{FieldDef::date("Date"), 1},
            {FieldDef::character("In_Num", 5), 9},
            {FieldDef::character("Cost", 6), 14},
            {FieldDef::character("Place", 10), 20}};
}

struct Row {
    std::string date;  // YYYYMMDD or empty
    std::string inNum;
    std::string cost;
    std::string place;  // UTF-8
};

// The bytes a dBASE table holds for the row: blank-padded, texts in cp1251.
std::string recordOf(const Row& row) {
    // All blanks first, so a short or empty text leaves its field blank-padded; each text is
    // written over the first bytes of its field and must fit its width.
    std::string bytes(30, ' ');
    const auto put = [&](const FieldLayout& f, const std::string& text) {
        bytes.replace(static_cast<std::size_t>(f.offset), text.size(), text);
    };
    const auto fields = layout();
    put(fields[0], row.date);
    put(fields[1], row.inNum);
    put(fields[2], row.cost);
    // Only Place is converted, since it alone holds Cyrillic in these tests.
    put(fields[3], utf8ToCp1251(row.place));
    return bytes;
}

FilterExpr parse(std::string_view utf8Text, const SystemFormats& formats = {}) {
    // Every parse gets the year 2003; with it, '1.2.03' matches a date in 2003.
    return FilterExpr::parse(utf8ToCp1251(utf8Text), layout(), formats, 2003);
}

// Parses from a buffer of exactly the text's size, so that a read past its end shows up
// under the address sanitizer.
FilterExpr parseExact(std::string_view cp1251Text) {
    const std::vector<char> exact(cp1251Text.begin(), cp1251Text.end());
    return FilterExpr::parse(std::string_view(exact.data(), exact.size()), layout(), {}, 2003);
}

bool passes(std::string_view utf8Text, const Row& row) {
    // The temporary record lives until the end of the full expression, so the c_str pointer stays
    // valid for the whole matches call.
    return parse(utf8Text).matches(recordOf(row).c_str());
}

TEST(FilterExprTest, TextRangeComparesCharacterByCharacter) {
    // Cost is compared as text: "100" lies between "10" and "20", and "2" lies before "20", while
    // "9" lies past "20" and a blank field before "10".
    const char* range = "(Cost>='10')and(Cost<='20')";
    for (const char* cost : {"10", "15", "100", "2", "20"}) {
        SCOPED_TRACE(cost);
        EXPECT_TRUE(passes(range, {"", "", cost, ""}));
    }
    for (const char* cost : {"9", "1", "21", "200", ""}) {
        SCOPED_TRACE(cost);
        EXPECT_FALSE(passes(range, {"", "", cost, ""}));
    }
    // '1' < '9', so "10" is less than "9".
    EXPECT_TRUE(passes("Cost<'9'", {"", "", "10", ""}));
}

TEST(FilterExprTest, ListIsExactEqualityJoinedByOr) {
    const char* list = "((In_Num='101')or(In_Num='105'))";
    EXPECT_TRUE(passes(list, {"", "101", "", ""}));
    EXPECT_TRUE(passes(list, {"", "105", "", ""}));
    // Only the exact value matches: a leading blank, a prefix, a longer text or a blank field
    // fails.
    for (const char* other : {"102", "10", "1010", " 101", ""}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(passes(list, {"", other, "", ""}));
    }
}

// A long list of values on one field is tested as one set; it must mean exactly what the
// same values tested one at a time mean (written as nested pairs, which stay single tests).
TEST(FilterExprTest, LongListMeansWhatEachValueMeans) {
    // The list repeats "101" and holds an empty value, a doubled quote (it's), a value longer than
    // the 5-byte field and one with an inner blank.
    const std::vector<std::string> values = {"101", "",  "it''s", "AB",     "101",
                                             "10",  "9", "10123", "101234", "1 0"};
    std::string list = "(";
    std::string nested;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string term = "(In_Num='" + values[i] + "')";
        list += (i > 0 ? "or" : "") + term;
    }
    list += ")";
    // Built from the last value back: for values a, b, c the text is ((a)or((b)or(c))), every or
    // having just two operands.
    for (std::size_t i = values.size(); i-- > 0;) {
        const std::string term = "(In_Num='" + values[i] + "')";
        nested = nested.empty() ? term : "(" + term + "or" + nested + ")";
    }
    struct Case {
        const char* inNum;
        bool listed;
    };
    // "" matches through the empty value, "ab" fails since letter case counts, and "10124" and
    // "1010" differ from every listed value.
    const Case cases[] = {
        {"101", true},   {"", true},       {"it's", true}, {"AB", true},    {"10", true},
        {"9", true},     {"10123", true},  {"1 0", true},  {"1010", false}, {"1", false},
        {" 101", false}, {"10124", false}, {"ab", false},  {"9 9", false},  {"it", false},
    };
    const FilterExpr set = parse(list);
    const FilterExpr oneByOne = parse(nested);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inNum);
        const std::string record = recordOf({"", c.inNum, "", ""});
        EXPECT_EQ(set.matches(record.c_str()), c.listed);
        EXPECT_EQ(oneByOne.matches(record.c_str()), c.listed);
    }
    // Within an expression, both ways round.
    const std::string record = recordOf({"20030301", "9", "15", ""});
    EXPECT_TRUE(parse("(Cost='15')and" + list).matches(record.c_str()));
    EXPECT_FALSE(parse(list + "and(Cost='16')").matches(record.c_str()));
    EXPECT_TRUE(parse("(Cost='16')or" + list).matches(record.c_str()));
}

// A list that mixes fields or operators is no set: each of its tests still counts.
TEST(FilterExprTest, MixedListsTestEachTerm) {
    const char* mixed = "((In_Num='1')or(Cost='2')or(In_Num='3')or(In_Num='4')or(In_Num='5'))";
    EXPECT_TRUE(passes(mixed, {"", "9", "2", ""}));
    EXPECT_TRUE(passes(mixed, {"", "5", "", ""}));
    // In_Num 2 and Cost 5 fail: each value counts only for its own field and is not pooled with
    // values for the other field.
    EXPECT_FALSE(passes(mixed, {"", "2", "5", ""}));
    const char* notEqual = "((In_Num<>'1')or(In_Num='2')or(In_Num='3')or(In_Num='4'))";
    EXPECT_TRUE(passes(notEqual, {"", "9", "", ""}));
    // In_Num 1 fails <>'1' and every one of the equalities.
    EXPECT_FALSE(passes(notEqual, {"", "1", "", ""}));
}

// Thousands of values: every one is found, nothing else is.
TEST(FilterExprTest, ListOfThousandsOfValues) {
    std::string list = "(";
    // Multiples of 7 up to 20993; every number below 21000 fits the 5-byte field, and the ASSERT
    // stops at the first wrong answer.
    for (int v = 0; v < 3000; ++v)
        list += (v > 0 ? "or" : "") + ("(In_Num='" + std::to_string(v * 7) + "')");
    list += ")";
    const FilterExpr expr = parse(list);
    for (int v = 0; v < 21000; ++v) {
        const std::string record = recordOf({"", std::to_string(v), "", ""});
        ASSERT_EQ(expr.matches(record.c_str()), v % 7 == 0) << v;
    }
}

// Texts longer than eight bytes compare right wherever they differ, a blank end included.
TEST(FilterExprTest, LongTextsCompareByteByByte) {
    struct Case {
        const char* place;
        const char* op;
        const char* value;
        bool holds;
    };
    // Place is 10 bytes. Against "Abcdefgh!" the field's pad blank (0x20) sorts before '!' (0x21).
    // "Abcdefgh2" beats "Abcdefgh12" at the ninth byte, '2' > '1'. A value longer than the field,
    // such as "Abcdefgh12x", is greater than the field holding its first ten bytes.
    const Case cases[] = {
        {"Abcdefgh12", "=", "Abcdefgh12", true},
        {"Abcdefgh12", "=", "Abcdefgh1", false},
        {"Abcdefgh1", "=", "Abcdefgh12", false},
        {"Abcdefgh1", "<", "Abcdefgh12", true},
        {"Abcdefgh12", ">", "Abcdefgh1", true},
        {"Abcdefgh", "<", "Abcdefgh!", true},
        {"Abcdefgh2", ">", "Abcdefgh12", true},
        {"Abcdefgi", ">", "Abcdefgh12", true},
        {"", "<", "A", true},
        {"Abcdefgh12", "<=", "Abcdefgh12x", true},
        {"Москва Сев", ">", "Москва Се", true},
        {"Москва", "<", "Москва Сев", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.place) + " " + c.op + " " + c.value);
        EXPECT_EQ(passes(std::string("Place") + c.op + "'" + c.value + "'", {"", "", "", c.place}),
                  c.holds);
    }
}

TEST(FilterExprTest, AndBindsTighterThanOrAndParenthesesGroup) {
    const Row row{"", "1", "x", ""};  // In_Num='1' holds, Cost='y' does not
    // and binds tighter, so this reads In_Num='1' or (In_Num='2' and Cost='y') and holds through
    // its first part.
    EXPECT_TRUE(passes("In_Num='1' or In_Num='2' and Cost='y'", row));
    EXPECT_FALSE(passes("(In_Num='1' or In_Num='2') and Cost='y'", row));
    // Read as (Cost='y' and In_Num='2') or Cost='z', both parts are false.
    EXPECT_FALSE(passes("Cost='y' and In_Num='2' or Cost='z'", row));
    EXPECT_TRUE(passes("Cost='y' and In_Num='2' or In_Num='1' and Cost='x'", row));
    EXPECT_TRUE(passes("((((In_Num='1'))))", row));
}

TEST(FilterExprTest, EveryOperator) {
    const Row row{"", "5", "", ""};
    const struct {
        const char* text;
        bool passes;
    } cases[] = {
        {"In_Num='5'", true},  {"In_Num<>'5'", false}, {"In_Num<>'6'", true}, {"In_Num<'6'", true},
        {"In_Num<'5'", false}, {"In_Num<='5'", true},  {"In_Num>'4'", true},  {"In_Num>'5'", false},
        {"In_Num>='5'", true}, {"In_Num>='6'", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(passes(c.text, row), c.passes);
    }
}

TEST(FilterExprTest, NamesAndWordsInAnyCaseWithBlanksBetweenParts) {
    const Row row{"", "101", "7", ""};
    // Field names and the words and and or match in any letter case, and blanks may stand around
    // parentheses, names, operators and values.
    EXPECT_TRUE(passes(" ( in_num = '101' ) AND (COST>='7')Or(Place='z') ", row));
    // cost>'7' fails for "7", so the and fails.
    EXPECT_FALSE(passes("(IN_NUM='101')aNd(cost>'7')", row));
}

TEST(FilterExprTest, DoubledQuoteStandsForOneQuote) {
    EXPECT_TRUE(passes("Place='O''Brien'", {"", "", "", "O'Brien"}));
    EXPECT_FALSE(passes("Place='O''Brien'", {"", "", "", "O''Brien"}));
    // '''' is a value of one quote: the outer quotes delimit it, and the doubled pair inside
    // stands for one.
    EXPECT_TRUE(passes("Place=''''", {"", "", "", "'"}));
    EXPECT_TRUE(passes("(Place='a''')or(Place='b')", {"", "", "", "a'"}));
}

TEST(FilterExprTest, EmptyValueEqualsBlankField) {
    EXPECT_TRUE(passes("In_Num=''", {"", "", "", ""}));
    EXPECT_FALSE(passes("In_Num=''", {"", "1", "", ""}));
    EXPECT_TRUE(passes("Date=''", {"", "", "", ""}));
    // Date='' matches only a blank date field.
    EXPECT_FALSE(passes("Date=''", {"20030201", "", "", ""}));
    // Trailing blanks count neither in the field nor in the value.
    EXPECT_TRUE(passes("In_Num='  '", {"", "", "", ""}));
    EXPECT_TRUE(passes("In_Num='12 '", {"", "12", "", ""}));
}

TEST(FilterExprTest, DatesCompareAsDatesNotAsTheirText) {
    // 01.02.2003 is the smaller text but the later date.
    EXPECT_TRUE(passes("Date>'31.01.2003'", {"20030201", "", "", ""}));
    EXPECT_FALSE(passes("Date<'31.01.2003'", {"20030201", "", "", ""}));
    EXPECT_TRUE(passes("Date<'01.02.2003'", {"20021231", "", "", ""}));

    const char* range = "(Date>='31.01.2003')and(Date<='01.02.2003')";
    EXPECT_TRUE(passes(range, {"20030131", "", "", ""}));
    EXPECT_TRUE(passes(range, {"20030201", "", "", ""}));
    EXPECT_FALSE(passes(range, {"20030202", "", "", ""}));
    EXPECT_FALSE(passes(range, {"20030130", "", "", ""}));
    EXPECT_FALSE(passes(range, {"", "", "", ""}));  // a blank date lies before every date
    // A range whose ends are reversed matches nothing.
    EXPECT_FALSE(passes("(Date>='01.02.2003')and(Date<='31.01.2003')", {"20030201", "", "", ""}));
}

TEST(FilterExprTest, DateValueIsReadInTheShortDateFormat) {
    SystemFormats us;
    // With M/d/yyyy and '/', 2/1/2003 is the first of February.
    us.shortDateFormat = "M/d/yyyy";
    us.dateSeparator = '/';
    const std::string feb1 = recordOf({"20030201", "", "", ""});
    EXPECT_TRUE(parse("Date='2/1/2003'", us).matches(feb1.c_str()));
    // With default formats, day.month.year is read with or without leading zeros.
    EXPECT_TRUE(parse("Date='01.02.2003'").matches(feb1.c_str()));
    EXPECT_TRUE(parse("Date='1.2.03'").matches(feb1.c_str()));  // two digits: the near century
    // Four digits are kept as typed: the year 3 is no call's year.
    EXPECT_FALSE(parse("Date>='01.01.0003'").matches(recordOf({"", "", "", ""}).c_str()));
    EXPECT_TRUE(parse("Date>='01.01.0003'").matches(feb1.c_str()));
}

TEST(FilterExprTest, CyrillicBytesCompareUnsigned) {
    // cp1251: z 0x7A < М 0xCC < а 0xE0 < я 0xFF; a signed compare would put them before z.
    const Row moscow{"", "", "", "Москва"};
    EXPECT_TRUE(passes("Place>'z'", moscow));
    EXPECT_TRUE(passes("Place<'я'", moscow));
    EXPECT_FALSE(passes("Place<'М'", moscow));
    EXPECT_TRUE(passes("(Place>='М')and(Place<='Мя')", moscow));
    EXPECT_TRUE(passes("Place='Москва'", moscow));
    EXPECT_FALSE(passes("Place='москва'", moscow));  // text equality keeps letter case
}

TEST(FilterExprTest, BlankTextMatchesEveryRecordAndEmptyParenthesesNone) {
    for (const char* blank : {"", "   "}) {
        SCOPED_TRACE(blank);
        // Empty and all-blank texts both give an empty expression that matches every record.
        const FilterExpr expr = parse(blank);
        EXPECT_TRUE(expr.empty());
        EXPECT_TRUE(expr.matches(recordOf({"", "", "", ""}).c_str()));
    }
    EXPECT_TRUE(FilterExpr().empty());

    // A list of which no value was found comes as "()" and lets no record through.
    const Row row{"20030201", "101", "1", "a"};
    // "()" parses to an expression that is not empty yet matches no record: joined by and it sinks
    // the whole and, and joined by or the other side decides.
    EXPECT_FALSE(parse("()").empty());
    EXPECT_FALSE(passes("()", row));
    EXPECT_FALSE(passes("(In_Num='101')and()", row));
    EXPECT_TRUE(passes("()or(In_Num='101')", row));
}

TEST(FilterExprTest, MalformedTextIsAnErrorNamingTextAndPlace) {
    // Each case gives the 1-based position of the fault: in (In_Num='101')) it is 15, the extra
    // ')', and in (In_Num'101') it is 8, the quote where an operator belongs.
    const struct {
        std::string_view text;
        int position;
        const char* fault;
    } cases[] = {
        {"(In_Num='101'", 1, "скобка не закрыта"},
        {"((In_Num='1')or(In_Num='2')", 1, "скобка не закрыта"},
        {"(In_Num='101'))", 15, "лишняя закрывающая скобка"},
        {")", 1, "ожидается имя поля"},
        {"(In_Num='101)", 9, "не закрыто апострофом"},
        {"(In_Num='1", 9, "не закрыто апострофом"},
        {"'", 1, "не закрыто апострофом"},
        {"(In_Num", 8, "ожидается знак сравнения"},
        {"(In_Num>", 9, "ожидается значение в апострофах"},
        {"(Nope='1')", 2, "нет поля «Nope»"},
        {"(In_Num'101')", 8, "ожидается знак сравнения"},
        {"(In_Num=='101')", 9, "ожидается значение в апострофах"},
        {"(In_Num=101)", 9, "ожидается значение в апострофах"},
        {"(In_Num='1')x", 13, "ожидается and или or"},
        {"(In_Num='1')(Cost='2')", 13, "ожидается and или or"},
        {"(In_Num='1' Cost='2')", 13, "ожидается and, or или «)»"},
        {"(In_Num='1')and", 16, "выражение оборвано"},
        {"and(In_Num='1')", 1, "ожидается имя поля или «(»"},
        {"(In_Num='1')or or(Cost='2')", 16, "ожидается имя поля или «(»"},
        {"(In_Num='1')and(In_Num'1')", 23, "ожидается знак сравнения"},
        {"(In_Num='1')&(Cost='2')", 13, "недопустимый символ «&»"},
        {"In_Num=\"1\"", 8, "ожидается значение в апострофах"},
        {"(In_Num='1');", 13, "недопустимый символ «;»"},
        {"(Date>='31.02.2003')", 8, "не является датой"},
        {"(Date>='вчера')", 8, "значение «вчера» поля «Date» не является датой"},
    };
    // Each text goes through parseExact, so a read past its end fails under the address sanitizer;
    // the message must quote the whole text in «», give the position and say what was expected.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseExact(utf8ToCp1251(c.text));
            ADD_FAILURE() << "no error";
        } catch (const EngineError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("«" + std::string(c.text) + "»"), std::string::npos) << message;
            EXPECT_NE(message.find("позиция " + std::to_string(c.position) + ":"),
                      std::string::npos)
                << message;
            EXPECT_NE(message.find(c.fault), std::string::npos) << message;
        }
    }
}

TEST(FilterExprTest, EveryCutOfAnExpressionParsesOrIsRefused) {
    const std::string full = utf8ToCp1251(
        "((Date>='01.02.2003')and(Date<='28.02.2003'))and((Place='О''Нил')or(Place=''))"
        "and(Cost<>'1')or()");
    // The whole text parses, with its doubled quote, empty value and trailing ().
    EXPECT_NO_THROW(parseExact(full));
    // Every shorter cut either parses (at a whole comparison) or is refused; none crashes.
    int refused = 0;
    // Every prefix is tried from length 0 up, and the empty prefix is blank and parses; only
    // EngineError is caught, so any other exception or a crash fails the test.
    for (std::size_t length = 0; length < full.size(); ++length) {
        SCOPED_TRACE(length);
        try {
            parseExact(std::string_view(full).substr(0, length));
        } catch (const EngineError&) {
            ++refused;
        }
    }
    // More than half of the prefixes must be refused, so cut texts are not simply accepted.
    EXPECT_GT(refused, static_cast<int>(full.size()) / 2);
}

TEST(FilterExprTest, DeepNestingIsRefusedNotOverflowingTheStack) {
    // 100000 parentheses on each side; this depth must end in an EngineError, with no crash.
    const std::string deep = std::string(100000, '(') + "In_Num='1'" + std::string(100000, ')');
    EXPECT_THROW(FilterExpr::parse(deep, layout(), {}, 2003), EngineError);
    // The message quotes only the text around the fault.
    try {
        FilterExpr::parse(deep, layout(), {}, 2003);
    } catch (const EngineError& e) {
        // The text is 200010 bytes long, so a message under 400 bytes holds only a part of it.
        EXPECT_LT(std::string(e.what()).size(), 400u);
    }
    // 20 levels of parentheses are accepted and match as usual.
    const std::string usual = std::string(20, '(') + "In_Num='1'" + std::string(20, ')');
    EXPECT_TRUE(
        FilterExpr::parse(usual, layout(), {}, 2003).matches(recordOf({"", "1", "", ""}).c_str()));
}

TEST(FilterExprTest, VisibleRecordsAppliesExpressionThenRowFilter) {
    const std::vector<std::string> records = {
        recordOf({"", "101", "", ""}), recordOf({"", "102", "", ""}), recordOf({"", "101", "", ""}),
        recordOf({"", "101", "", ""}), recordOf({"", "101", "", ""})};
    // Record 5 has no bytes, and visibleRecords must skip it without testing it.
    const auto at = [&](std::uint32_t n) -> const char* {
        return n == 5 ? nullptr : records[n - 1].c_str();  // record 5 left out by the caller
    };
    const FilterExpr expr = parse("In_Num='101'");
    std::vector<std::uint32_t> asked;
    // Keeps the numbers asked, to show which records reach the row filter.
    const auto rowFilter = [&](std::uint32_t n) {
        asked.push_back(n);
        return n != 3;
    };

    // With both filters, record 2 fails the expression and is never asked, 3 is refused by the row
    // filter and 5 has no bytes, which leaves 1 and 4.
    EXPECT_EQ(visibleRecords(&expr, rowFilter, 5, at), (std::vector<std::uint32_t>{1, 4}));
    // The row filter is asked only about records that passed the expression.
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{1, 3, 4}));
    // A null expression leaves only the row filter and the missing record 5 to drop records.
    EXPECT_EQ(visibleRecords(nullptr, rowFilter, 5, at), (std::vector<std::uint32_t>{1, 2, 4}));
    // An empty row filter lets through every record the expression passes.
    EXPECT_EQ(visibleRecords(&expr, {}, 5, at), (std::vector<std::uint32_t>{1, 3, 4}));
    // A count of zero gives no records.
    EXPECT_TRUE(visibleRecords(&expr, {}, 0, at).empty());
}

}  // namespace
}  // namespace velmora
