/*
 * Checks the filter file format and the path for loading it. filterFileText writes a FilterState
 * as twenty lines, each ended by a line feed: the twelve column entries, the seven Skip_Day
 * values, then the mask text. parseFilterFile reads such text into FilterFileContents or a
 * refusal. checkFilterExpressions tests the column expressions against table fields, and
 * prepareFilterLoad runs both steps. loadChange turns the contents into a FilterChange that goes
 * to both the state and the bar, and saveRefusal decides whether there is anything to save.
 */
#include "filter/filter_file.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "filter/filter_bar_model.h"
#include "filter/mask.h"
#include "small_call_table.h"

namespace velmora {
namespace {

// A date range with Saturday and Sunday left out and a mask.
FilterState weekendAndMask() {
    FilterState s;
    s.Col_Filter[kDateColumn] = "(Date>='01.02.2003')and(Date<='28.02.2003')";
    s.Skip_Day = {1, 0, 0, 0, 0, 0, 1};
    s.Mask_Text = "8x%";
    // Filter_Text is joined from the entries, as the bar's changes would leave it.
    JoinColumnFilters(s, std::nullopt);
    return s;
}

constexpr const char* kWeekendAndMaskFile =
    "(Date>='01.02.2003')and(Date<='28.02.2003')\n"
    "\n\n\n\n\n\n\n\n\n\n\n"
    "1\n0\n0\n0\n0\n0\n1\n"
    "8x%\n";

TEST(FilterFileTest, TextIsTwentyLineFeedLines) {
    EXPECT_EQ(filterFileText(weekendAndMask()), kWeekendAndMaskFile);

    FilterState maskOnly;
    maskOnly.Mask_Text = "%";
    // With no entries the file opens with twelve empty lines. The flags are written even when all
    // are zero.
    EXPECT_EQ(filterFileText(maskOnly), std::string(12, '\n') + "0\n0\n0\n0\n0\n0\n0\n%\n");

    FilterState odd;
    // Flags are written as plain decimal integers, including negatives and the int32 maximum. An
    // empty mask still ends with its own line feed.
    odd.Skip_Day = {2, -1, 0, 0, 0, 0, 2147483647};
    odd.Col_Filter[kProp2Column] = "((Prop_2='it''s'))";
    EXPECT_EQ(filterFileText(odd),
              std::string(11, '\n') + "((Prop_2='it''s'))\n2\n-1\n0\n0\n0\n0\n2147483647\n\n");
}

TEST(FilterFileTest, SaveNeedsAnExpressionOrAMask) {
    const DialogMessage refused{"Не введены параметры фильтрации!", "Сообщение"};
    FilterState s;
    s.Skip_Day = {1, 1, 1, 1, 1, 1, 1};  // weekday flags alone are nothing to save
    EXPECT_EQ(saveRefusal(s), refused);
    s.Col_Filter[kDirColumn] = "x";  // not joined: Filter_Text decides
    EXPECT_EQ(saveRefusal(s), refused);
    s.Mask_Text = "8x%";
    // A mask alone is enough to save, and so is Filter_Text alone.
    EXPECT_EQ(saveRefusal(s), std::nullopt);
    s.Mask_Text.clear();
    s.Filter_Text = "x";
    EXPECT_EQ(saveRefusal(s), std::nullopt);
}

TEST(FilterFileTest, SaveAndLoadGiveTheSameFilter) {
    const FilterState saved = weekendAndMask();
    // The name argument appears only in refusal messages, as the damaged-file cases show.
    const FilterFileRead read = parseFilterFile(filterFileText(saved), "f.ftr");
    ASSERT_TRUE(read.contents);
    EXPECT_FALSE(read.refusal);

    // Loaded into a bar where every list shows "Все...".
    FilterState loaded;
    FilterBarModel bar;
    bar.show();
    const FilterChange change = loadChange(*read.contents);
    applyFilterChange(loaded, change);
    // The same change is passed to both the state and the bar.
    bar.apply(change);
    EXPECT_EQ(loaded.Col_Filter, saved.Col_Filter);
    EXPECT_EQ(loaded.Filter_Text, saved.Filter_Text);
    EXPECT_EQ(loaded.Skip_Day, saved.Skip_Day);
    EXPECT_EQ(loaded.Mask_Text, "8x%");
    EXPECT_EQ(loaded.Mask_Len, -1);
    // Loading sets Mask_Text and compiles it: "8x%" gives Mask_Len -1 and Mask_Min_Len 2.
    EXPECT_EQ(loaded.Mask_Min_Len, 2);
    EXPECT_TRUE(bar.dateRangeMode());
    EXPECT_TRUE(bar.maskInForce());
    // The Date list switches to range mode and the Phone_Num list to its mask, so both are skipped
    // here; every other list stays on "all".
    for (int list = 1; list < kFilterLists; ++list) {
        if (list != kPhoneNumColumn) {
            EXPECT_EQ(bar.selected(list), 0) << list;
        }
    }
    // Writing the loaded state gives back the original bytes.
    EXPECT_EQ(filterFileText(loaded), kWeekendAndMaskFile);
}

TEST(FilterFileTest, LoadChange) {
    FilterFileContents contents;
    contents.columns[kInNumColumn] = "I";
    contents.columns[kDateColumn] = "D";
    contents.skipDays = {0, 2, 0, 0, 0, 0, 0};
    FilterChange expected;
    // allEntries replaces every column at once, so any column the file leaves empty loses its
    // entry.
    expected.allEntries = contents.columns;
    expected.skipDays = contents.skipDays;
    // A non-empty Date entry turns the Date list to range mode. The change also reopens the table
    // and applies filtering.
    expected.dateListToRange = true;
    expected.filtering = TableFiltering::Apply;
    expected.reopen = true;
    EXPECT_EQ(loadChange(contents), expected);

    // No date range and no mask: those lists stay; the mask in force stays in force.
    contents.columns[kDateColumn].clear();
    FilterState state;
    state.Col_Filter[kCostColumn] = "C";
    state.Mask_Text = "12x4";
    CompileMask(state, state.Mask_Text);
    FilterBarModel bar;
    bar.pick(kDateColumn, 1);
    bar.pick(kPhoneNumColumn, 1);
    const FilterChange change = loadChange(contents);
    // With Date empty and no mask in the file, neither list is switched and no mask is carried.
    // The compiled "12x4", with Mask_Len 4, therefore survives.
    EXPECT_FALSE(change.dateListToRange);
    EXPECT_FALSE(change.phoneListToMask);
    EXPECT_FALSE(change.mask);
    applyFilterChange(state, change);
    bar.apply(change);
    EXPECT_EQ(state.Filter_Text, "I");  // the file's expressions only
    // Cost is empty in the file, so its entry is cleared.
    EXPECT_EQ(state.Col_Filter[kCostColumn], "");
    EXPECT_EQ(state.Mask_Text, "12x4");
    EXPECT_EQ(state.Mask_Len, 4);
    EXPECT_TRUE(bar.dateRangeMode());
    EXPECT_TRUE(bar.maskInForce());
}

TEST(FilterFileTest, ReadTakesLinesAsTheyStand) {
    const std::string file =
        "D\n\n\nI\n\n\n\n\n\n\n\n((Prop_2='a''b'))\n 2\n-1\n+0\n0\n0\n0\n1\n%\ntrailing junk";
    const FilterFileRead read = parseFilterFile(file, "f.ftr");
    ASSERT_TRUE(read.contents);
    EXPECT_EQ(read.contents->columns[kDateColumn], "D");
    EXPECT_EQ(read.contents->columns[kInNumColumn], "I");
    EXPECT_EQ(read.contents->columns[kProp2Column], "((Prop_2='a''b'))");
    EXPECT_EQ(read.contents->skipDays, (std::array<std::int32_t, 7>{2, -1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(read.contents->mask, "%");
}

// A damaged file is refused whole: nothing of it reaches the filter state.
TEST(FilterFileTest, DamagedFilesAreRefused) {
    const std::string good = kWeekendAndMaskFile;
    // replaceLine swaps the text of a 1-based file line, keeping its line feed, to build each
    // damaged variant from the good file.
    const auto replaceLine = [&good](int line, const std::string& text) {
        std::size_t from = 0;
        for (int i = 1; i < line; ++i) from = good.find('\n', from) + 1;
        std::string changed = good;
        changed.replace(from, good.find('\n', from) - from, text);
        return changed;
    };
    std::string crlf;
    // Every line feed becomes a carriage return followed by a line feed.
    for (const char c : good) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // A file is refused when it is empty or short, when the final line feed is missing, or when it
    // holds any carriage return. It is also refused when a flag is not a whole int32 number with
    // nothing after it, or when the mask has a percent sign anywhere but at its end, or more than
    // one.
    const Case cases[] = {
        {"empty", ""},
        {"nineteen lines", good.substr(0, good.rfind('\n', good.size() - 2) + 1)},
        {"last line feed missing", good.substr(0, good.size() - 1)},
        {"carriage returns", crlf},
        {"a carriage return inside a line", replaceLine(5, "a\rb")},
        {"a flag that is not a number", replaceLine(13, "yes")},
        {"an empty flag", replaceLine(19, "")},
        {"a flag with trailing text", replaceLine(14, "1 ")},
        {"a flag too large", replaceLine(15, "2147483648")},
        {"a percent before the end of the mask", replaceLine(20, "8%x")},
        {"two percents", replaceLine(20, "8x%%")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FilterFileRead read = parseFilterFile(c.bytes, "/home/u/Filters/bad.ftr");
        EXPECT_FALSE(read.contents);
        // The refusal names the path exactly as it was passed in.
        EXPECT_EQ(read.refusal,
                  (DialogMessage{"Файл /home/u/Filters/bad.ftr поврежден!", "Сообщение"}));
    }
}

// Whatever the bytes, reading gives contents or a refusal and never reads past the end.
TEST(FilterFileTest, ArbitraryBytesNeverBreakTheReader) {
    // A fixed seed makes every run produce the same rounds.
    std::mt19937 random(20040607);
    const std::string alphabet = std::string("0123456789-+ %x\n\r'()") + '\0' + "\xff";
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(random() % 120, ' ');
        for (char& c : bytes) c = alphabet[random() % alphabet.size()];
        // The bytes are copied into a vector of exactly their size and passed as a string_view.
        // The view therefore ends at the buffer's end, with no terminating NUL after it.
        const std::vector<char> exact(bytes.begin(), bytes.end());
        const FilterFileRead read =
            parseFilterFile(std::string_view(exact.data(), exact.size()), "f");
        // Exactly one of contents and refusal is present for every input.
        EXPECT_NE(read.contents.has_value(), read.refusal.has_value());
    }
}

TEST(FilterFileTest, ExpressionsTheEngineCannotApplyAreRefused) {
    const std::vector<FieldDef> fields = test::smallCallFields();
    const DialogMessage damaged{"Файл f.ftr поврежден!", "Сообщение"};
    struct Case {
        int column;
        const char* expression;
        bool refused;
    };
    // A well-formed expression passes even with no comparison in it, such as "()". Unbalanced
    // parentheses, an unknown field, an impossible date and a dangling operator are refused with
    // the damaged-file message.
    const Case cases[] = {
        {kDateColumn, "(Date>='01.02.2003')and(Date<='28.02.2003')", false},
        {kInNumColumn, "((In_Num='1')or(In_Num='it''s'))", false},
        {kInNumColumn, "()", false},
        {kInNumColumn, "(In_Num='1'", true},
        {kInNumColumn, "(Nowhere='1')", true},
        {kDateColumn, "(Date>='31.02.2003')", true},
        {kCostColumn, "Cost>=", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        FilterFileContents contents;
        contents.columns[static_cast<std::size_t>(c.column)] = c.expression;
        const auto refusal = checkFilterExpressions(contents, fields, {}, 2003, "f.ftr");
        if (c.refused) {
            EXPECT_EQ(refusal, damaged);
        } else {
            EXPECT_EQ(refusal, std::nullopt);
        }
    }
}

TEST(FilterFileTest, PrepareLoadRefusesOrGivesTheChange) {
    const std::vector<FieldDef> fields = test::smallCallFields();
    const FilterFileLoad good = prepareFilterLoad(kWeekendAndMaskFile, "f.ftr", fields, {}, 2003);
    ASSERT_TRUE(good.change);
    EXPECT_FALSE(good.refusal);
    // A good file gives exactly the change that loadChange builds from its parsed contents.
    EXPECT_EQ(*good.change, loadChange(*parseFilterFile(kWeekendAndMaskFile, "f.ftr").contents));

    const DialogMessage damaged{"Файл f.ftr поврежден!", "Сообщение"};
    // Adding 43 skips the 43-character Date entry of the first line. The result is the good file
    // with "(Date>='x')" as its first line.
    const std::string badExpression = std::string("(Date>='x')") + (kWeekendAndMaskFile + 43);
    // A file that fails parsing and one that fails the expression check both give the damaged-file
    // message and no change.
    for (const std::string& bytes : {std::string("short\n"), badExpression}) {
        SCOPED_TRACE(bytes);
        const FilterFileLoad load = prepareFilterLoad(bytes, "f.ftr", fields, {}, 2003);
        EXPECT_FALSE(load.change);
        EXPECT_EQ(load.refusal, damaged);
    }
}

TEST(FilterFileTest, Messages) {
    EXPECT_EQ(fileNotFoundMessage("/a/b.ftr"),
              (DialogMessage{"Файл /a/b.ftr не найден!", "Сообщение"}));
    // The save choice prompts before overwriting and proposes a default file name. The open choice
    // adds an all-files filter and starts with an empty name.
    const FileChoice save = saveFilterChoice("/opt/v/Filters");
    EXPECT_EQ(save.title, "Сохранение параметров фильтрации");
    EXPECT_EQ(save.initialDir, "/opt/v/Filters");
    EXPECT_EQ(save.filter, "FTR файл (.ftr)|*.ftr");
    EXPECT_EQ(save.defaultExt, "ftr");
    EXPECT_EQ(save.fileName, "Default");
    EXPECT_TRUE(save.overwritePrompt);
    const FileChoice open = openFilterChoice("/opt/v/Filters");
    EXPECT_EQ(open.title, "Введите имя файла параметров фильтрации");
    EXPECT_EQ(open.filter, "FTR файл (.ftr)|*.ftr|Все файлы|*.*");
    EXPECT_EQ(open.fileName, "");
    EXPECT_FALSE(open.overwritePrompt);
}

}  // namespace
}  // namespace velmora
