/*
 * Drives RecordParser over small templates one record at a time, collecting the rows it gives in a
 * CallRowCollector and checking the date and every CallColumn text. The cases cover records
 * dropped by a mandatory item, date, time and duration texts, items reaching outside the record,
 * and the fixed, variable and telephone parameters of a dialled-number item. They also cover the
 * time separator the caller passes by reference and the parser's own memory between records. Every
 * parser is built with the same current year, so a date text without a year comes out in 2026. The
 * last test checks that an offset or value text that is not a number throws ConversionError only
 * when a record needs it.
 */
#include "import/record_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/error.h"

namespace velmora {
namespace {

// Yearless dates take this year: " 5/11" under "/DD/MM/YY" reads as 2026-11-05.
constexpr int kCurrentYear = 2026;

// Fields go in the order offset, length, kind, mandatory; a mandatory item that cannot be read
// makes the parser drop the whole record, as the cases below show.
TemplateItem item(int offset, int length, ItemKind kind, int mandatory = 0) {
    return {offset, length, static_cast<std::int32_t>(kind), mandatory};
}

// Offset and value stay texts, as a template holds them; they are converted only when a record
// needs them, which is where the last test's ConversionError comes from.
Numb_Param param(ParamKind kind, CallColumn target, std::string offset, std::string marker,
                 std::string value) {
    return {static_cast<std::int32_t>(kind), static_cast<std::int32_t>(target), std::move(offset),
            std::move(marker), std::move(value)};
}

// A template of one dialled-number item covering the whole record.
Template dialled(std::vector<Numb_Param> params) {
    // The item spans 100 bytes, more than any record here, so parameters search the whole record:
    // an item ending past the record is cut at its end.
    return {.items = {item(0, 100, ItemKind::DialledNumber)}, .numbParams = std::move(params)};
}

// Only the columns listed in texts are expected to hold anything; expectRow requires every other
// column to be empty.
struct Expected {
    std::optional<Date> date;
    std::vector<std::pair<CallColumn, std::string>> texts;
};

struct Case {
    const char* name;
    Template tpl;
    std::string record;
    std::optional<Expected> row;  // none: the record is dropped
};

// The expected texts start as a full array of empty strings, so a column a case leaves out must
// come out empty, and a failure names the column.
void expectRow(const StoredCallRow& row, const Expected& expected) {
    EXPECT_EQ(row.date, expected.date);
    std::array<std::string, callColumnCount> texts{};
    for (const auto& [column, text] : expected.texts)
        texts[static_cast<std::size_t>(column)] = text;
    for (std::size_t i = 0; i < callColumnCount; ++i)
        EXPECT_EQ(row.texts[i], texts[i]) << callColumnName(static_cast<CallColumn>(i));
}

TEST(RecordParser, EdgeCases) {
    // The date is mandatory, so a record whose first 8 bytes are no date under "/DD/MM/YY", such
    // as the header "Date     Ext.", gives no row.
    const Template dateAndExtension{
        .items = {item(0, 8, ItemKind::Date, 1), item(9, 4, ItemKind::In_Num)},
        .dateFormat = "/DD/MM/YY"};
    // With the date optional the same header is kept as a row without a date, its "Ext." read into
    // In_Num.
    Template optionalDate = dateAndExtension;
    optionalDate.items[0].mandatory = 0;
    // A minutes-first duration is written as H:MM:SS with the hour filled in: "05:23" gives
    // "0:05:23", and a quote in place of the colon reads the same.
    const Template minutesFirst{.items = {item(0, 5, ItemKind::Duration)},
                                .durationFormat = ":NN:SS"};
    // With hours first, blanked hours ("   05:23") still read as 0:05:23 and "01'02" as 1:02:00; a
    // text that cannot be read, such as "25:00:00", is stored as prepared unless the item is
    // mandatory, which drops the record.
    const Template hoursFirst{.items = {item(0, 8, ItemKind::Duration)},
                              .durationFormat = ":HH:NN:SS"};
    Template hoursFirstMandatory = hoursFirst;
    hoursFirstMandatory.items[0].mandatory = 1;
    const Template time{.items = {item(0, 8, ItemKind::Time, 1)}, .timeFormat = ":HH:NN:SS"};
    // The Place item starts at byte 70: a 60-byte record yields nothing for it but still gives a
    // row, and an 80-byte one yields the 10 bytes it has.
    const Template farItem{.items = {item(70, 20, ItemKind::Place)}};
    const Template fixedI = dialled({param(ParamKind::Fixed, CallColumn::Dir, "0", "I", "IN")});
    const std::string tel = "P p F f * # ";

    // Variable parameters skip offset bytes after the marker and take value bytes: "AB#x456C" with
    // offset 1 and length 3 gives "456", and length 10 from "AB#x45" is cut to "x45". An item at
    // -2 of length 5 yields only bytes 0 to 2, "ABC". A later parameter on the same column
    // overwrites an earlier one only if it yields a value, except a telephone parameter, which
    // overwrites even with nothing.
    const std::vector<Case> cases = {
        {"mandatory date", dateAndExtension, "15/03/03 201 ",
         Expected{Date{2003, 3, 15}, {{CallColumn::In_Num, "201 "}}}},
        {"header dropped by a mandatory date", dateAndExtension, "Date     Ext.", std::nullopt},
        {"header kept by an optional date", optionalDate, "Date     Ext.",
         Expected{std::nullopt, {{CallColumn::In_Num, "Ext."}}}},
        {"date without a year", dateAndExtension, " 5/11", Expected{Date{2026, 11, 5}, {}}},
        {"two-digit year before the window", dateAndExtension, "01/01/75",
         Expected{Date{2075, 1, 1}, {}}},
        {"empty date format, mandatory",
         {.items = {item(0, 8, ItemKind::Date, 1)}},
         "15/03/03",
         std::nullopt},
        {"empty date format, optional",
         {.items = {item(0, 8, ItemKind::Date), item(9, 3, ItemKind::Cost)}},
         "15/03/03 1,5",
         Expected{std::nullopt, {{CallColumn::Cost, "1,5"}}}},
        {"time", time, "14:05:09", Expected{std::nullopt, {{CallColumn::Time, "14:05:09"}}}},
        {"time with a marker", time, "02:05 PM",
         Expected{std::nullopt, {{CallColumn::Time, "14:05:00"}}}},
        {"unreadable mandatory time", time, "14-05-09", std::nullopt},
        {"minutes and seconds", minutesFirst, "05:23",
         Expected{std::nullopt, {{CallColumn::Dlit, "0:05:23"}}}},
        {"minutes and seconds with a quote", minutesFirst, "05'23",
         Expected{std::nullopt, {{CallColumn::Dlit, "0:05:23"}}}},
        {"blanked hours", hoursFirst, "   05:23",
         Expected{std::nullopt, {{CallColumn::Dlit, "0:05:23"}}}},
        {"hours and minutes with a quote", hoursFirst, "01'02",
         Expected{std::nullopt, {{CallColumn::Dlit, "1:02:00"}}}},
        {"full duration", hoursFirst, "01:02:03",
         Expected{std::nullopt, {{CallColumn::Dlit, "1:02:03"}}}},
        {"unreadable duration kept as prepared", hoursFirst, "25:00:00",
         Expected{std::nullopt, {{CallColumn::Dlit, "25:00:00"}}}},
        {"prepared text of an unreadable duration", hoursFirst, "   5'6x",
         Expected{std::nullopt, {{CallColumn::Dlit, "00:5:6x"}}}},
        {"unreadable mandatory duration", hoursFirstMandatory, "25:00:00", std::nullopt},
        {"item ending past the record", farItem, std::string(70, '-') + "0123456789",
         Expected{std::nullopt, {{CallColumn::Place, "0123456789"}}}},
        {"item beginning past the record", farItem, std::string(60, '-'), Expected{}},
        {"item in a record longer than 255",
         {.items = {item(300, 4, ItemKind::Prop_2)}},
         std::string(300, ' ') + "ABCD",
         Expected{std::nullopt, {{CallColumn::Prop_2, "ABCD"}}}},
        {"item beginning before the record",
         {.items = {item(-2, 5, ItemKind::Prop_1)}},
         "ABCDEF",
         Expected{std::nullopt, {{CallColumn::Prop_1, "ABC"}}}},
        {"blanks of text items kept",
         {.items = {item(0, 5, ItemKind::In_Num), item(5, 3, ItemKind::Ext_Line),
                    item(8, 2, ItemKind::Bill_Code), item(10, 1, ItemKind::Dir),
                    item(11, 1, ItemKind::Skip)}},
         " 201 L1 B7 IX",
         Expected{std::nullopt,
                  {{CallColumn::In_Num, " 201 "},
                   {CallColumn::Ext_Line, "L1 "},
                   {CallColumn::Bill_Code, "B7"},
                   {CallColumn::Dir, " "}}}},
        {"fixed parameter at its offset", fixedI, "I 2345",
         Expected{std::nullopt, {{CallColumn::Dir, "IN"}}}},
        {"fixed parameter elsewhere", fixedI, "2I345", Expected{}},
        {"fixed parameter first found elsewhere",
         dialled({param(ParamKind::Fixed, CallColumn::Dir, "4", "I", "IN")}), "2I34I", Expected{}},
        {"fixed parameter at a later offset, the marker overlapping itself",
         dialled({param(ParamKind::Fixed, CallColumn::Dir, "2", "IN", "IN")}), "xIIN 5",
         Expected{std::nullopt, {{CallColumn::Dir, "IN"}}}},
        {"fixed parameter with an empty marker",
         dialled({param(ParamKind::Fixed, CallColumn::Dir, "0", "", "IN")}), "I 2345", Expected{}},
        {"variable parameter",
         dialled({param(ParamKind::Variable, CallColumn::Prop_1, "1", "#", "3")}), "AB#x456C",
         Expected{std::nullopt, {{CallColumn::Prop_1, "456"}}}},
        {"variable parameter cut by the item's end",
         dialled({param(ParamKind::Variable, CallColumn::Prop_1, "0", "#", "10")}), "AB#x45",
         Expected{std::nullopt, {{CallColumn::Prop_1, "x45"}}}},
        {"variable parameter without its marker",
         dialled({param(ParamKind::Variable, CallColumn::Prop_1, "1", "#", "3")}), "ABx456C",
         Expected{}},
        {"telephone number after a marker",
         dialled({param(ParamKind::Telephone, CallColumn::Phone_Num, "", "Tel:", tel)}),
         "Tel:8P495* 12", Expected{std::nullopt, {{CallColumn::Phone_Num, "8P495*"}}}},
        {"lowercase and Cyrillic never digits",
         dialled({param(ParamKind::Telephone, CallColumn::Phone_Num, "", "Tel:", "p+\xE0")}),
         "Tel:+7495p1", Expected{std::nullopt, {{CallColumn::Phone_Num, "+7495"}}}},
        {"telephone number at a position",
         dialled({param(ParamKind::Telephone, CallColumn::Phone_Num, "2", "", tel)}),
         "T 84951234567 X", Expected{std::nullopt, {{CallColumn::Phone_Num, "84951234567"}}}},
        {"telephone number offset after its marker",
         dialled({param(ParamKind::Telephone, CallColumn::Phone_Num, "1", "N", "")}), "AN-123",
         Expected{std::nullopt, {{CallColumn::Phone_Num, "123"}}}},
        {"later parameter on a column wins",
         dialled({param(ParamKind::Fixed, CallColumn::Phone_Num, "0", "I", "IN"),
                  param(ParamKind::Variable, CallColumn::Phone_Num, "0", "I", "2")}),
         "I 2345", Expected{std::nullopt, {{CallColumn::Phone_Num, " 2"}}}},
        {"later parameter without a value changes nothing",
         dialled({param(ParamKind::Fixed, CallColumn::Cost, "0", "I", "IN"),
                  param(ParamKind::Fixed, CallColumn::Cost, "0", "Q", "OUT")}),
         "I 2345", Expected{std::nullopt, {{CallColumn::Cost, "IN"}}}},
        {"telephone number overwrites with nothing",
         dialled({param(ParamKind::Fixed, CallColumn::Phone_Num, "0", "I", "IN"),
                  param(ParamKind::Telephone, CallColumn::Phone_Num, "", "Tel:", tel)}),
         "I 2345", Expected{std::nullopt, {{CallColumn::Phone_Num, ""}}}},
        {"parameter value read as a short date",
         dialled({param(ParamKind::Variable, CallColumn::Date, "0", "D=", "10")}), "X D=01.02.2024",
         Expected{Date{2024, 2, 1}, {}}},
        {"date item after a parameter wins",
         {.items = {item(0, 3, ItemKind::DialledNumber), item(3, 8, ItemKind::Date)},
          .dateFormat = "/DD/MM/YY",
          .numbParams = {param(ParamKind::Fixed, CallColumn::Date, "0", "I", "not a date")}},
         "IN 15/03/03",
         Expected{Date{2003, 3, 15}, {}}},
        {"empty number placed in Date empties the date item's date",
         {.items = {item(0, 8, ItemKind::Date), item(9, 5, ItemKind::DialledNumber)},
          .dateFormat = "/DD/MM/YY",
          .numbParams = {param(ParamKind::Telephone, CallColumn::Date, "", "Tel:", "")}},
         "15/03/03 X",
         Expected{}},
        {"no items", {}, "15/03/03 12:00 201 8495", Expected{}},
        {"empty record", farItem, "", Expected{}},
    };
    // Each case gets a fresh parser, sink and separator, so no case sees what an earlier one left
    // behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordParser parser(c.tpl, SystemFormats{}, kCurrentYear);
        CallRowCollector sink;
        char timeSeparator = ':';
        parser.parse(c.record, timeSeparator, sink);
        // A dropped record must leave the sink empty; a kept one must give exactly one row.
        if (!c.row) {
            EXPECT_TRUE(sink.rows().empty());
            continue;
        }
        ASSERT_EQ(sink.rows().size(), 1u);
        expectRow(sink.rows()[0], *c.row);
    }
}

TEST(RecordParser, TimeSeparatorComesFromTheLastTimeOrDurationItemAndStays) {
    // The time and duration formats each carry their own separator, '.' and '-', both unlike the
    // ':' the caller starts with.
    const Template tpl{.items = {item(0, 5, ItemKind::Time), item(6, 5, ItemKind::Duration),
                                 item(12, 2, ItemKind::In_Num)},
                       .timeFormat = ".HH.NN",
                       .durationFormat = "-HH-NN"};
    RecordParser parser(tpl, SystemFormats{}, kCurrentYear);
    CallRowCollector sink;
    char timeSeparator = ':';
    // The duration item is read last, so its '-' is what the caller's separator holds afterwards.
    parser.parse("14.05 00-07 21", timeSeparator, sink);
    EXPECT_EQ(timeSeparator, '-');
    ASSERT_EQ(sink.rows().size(), 1u);
    // The time is written with the separator that was in force when it was read.
    EXPECT_EQ(sink.rows()[0].text(CallColumn::Time), "14.05.00");
    // The duration, read after the separator moved, is written with '-'.
    EXPECT_EQ(sink.rows()[0].text(CallColumn::Dlit), "0-07-00");

    // A record too short for the time item: both readings fail, the separator still moves.
    timeSeparator = ':';
    // Both items fail on the empty record, yet the separator still takes the duration format's
    // '-', so it moves even when nothing is read.
    parser.parse("", timeSeparator, sink);
    EXPECT_EQ(timeSeparator, '-');

    // Without time or duration items the separator is left alone.
    const Template plain{.items = {item(0, 2, ItemKind::In_Num)}};
    RecordParser plainParser(plain, SystemFormats{}, kCurrentYear);
    // Starting from '-', a template without time or duration items leaves the separator as it is.
    plainParser.parse("21", timeSeparator, sink);
    EXPECT_EQ(timeSeparator, '-');
}

TEST(RecordParser, BuffersAreReusedWithoutMixingRecords) {
    const Template tpl{
        .items = {item(0, 8, ItemKind::Time), item(9, 8, ItemKind::Duration),
                  item(18, 20, ItemKind::DialledNumber)},
        .timeFormat = ":HH:NN:SS",
        .durationFormat = ":HH:NN:SS",
        .numbParams = {param(ParamKind::Telephone, CallColumn::Phone_Num, "0", "", "")}};
    RecordParser parser(tpl, SystemFormats{}, kCurrentYear);
    CallRowCollector sink;
    char timeSeparator = ':';
    // The second record reads no time ("xx"), keeps "25:00:00" as prepared and has a 16-digit
    // number; the third must show none of these leftovers: "9", not the tail of the long number,
    // and "    00:05" as 0:00:05.
    parser.parse("10:00:00 00:01:00 123", timeSeparator, sink);
    parser.parse("xx:00:00 25:00:00 4567890123456789", timeSeparator, sink);
    parser.parse("23:59:59    00:05 9", timeSeparator, sink);
    ASSERT_EQ(sink.rows().size(), 3u);
    const std::vector<std::array<std::string, 3>> expected = {{"10:00:00", "0:01:00", "123"},
                                                              {"", "25:00:00", "4567890123456789"},
                                                              {"23:59:59", "0:00:05", "9"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sink.rows()[i].text(CallColumn::Time), expected[i][0]);
        EXPECT_EQ(sink.rows()[i].text(CallColumn::Dlit), expected[i][1]);
        EXPECT_EQ(sink.rows()[i].text(CallColumn::Phone_Num), expected[i][2]);
    }
}

// Consecutive calls mostly share a date text: each record still gets the date of its own text,
// and a text that failed fails again.
TEST(RecordParser, RepeatedDateTextsGiveTheirOwnDates) {
    // Dates are mandatory here, so a date text that fails drops its record, and a repeat of that
    // text must fail again.
    const Template mandatory{.items = {item(0, 8, ItemKind::Date, 1), item(9, 2, ItemKind::In_Num)},
                             .dateFormat = "/DD/MM/YY"};
    // The 20-byte date item pads each date text with 12 blanks; the date is optional, so an
    // unreadable text keeps the row without a date.
    const Template wide{.items = {item(0, 20, ItemKind::Date), item(21, 2, ItemKind::In_Num)},
                        .dateFormat = "/DD/MM/YY"};
    // The outer optional being empty means no row; an inner empty optional means a row without a
    // date.
    struct Step {
        std::string record;
        std::optional<std::optional<Date>> date;  // none: the record is dropped
    };
    const std::string blanks(12, ' ');
    // "16/03/0" differs from the text before it and is read on its own, giving year 2000; the next
    // "16/03/03" gives 2003 again, not the 2000 just read.
    const std::vector<std::pair<const Template*, std::vector<Step>>> runs = {
        {&mandatory,
         {{"15/03/03 1", Date{2003, 3, 15}},
          {"15/03/03 2", Date{2003, 3, 15}},
          {"16/03/03 3", Date{2003, 3, 16}},
          {"31/02/03 4", std::nullopt},
          {"31/02/03 5", std::nullopt},
          {"16/03/03 6", Date{2003, 3, 16}},
          {"16/03/0", Date{2000, 3, 16}},
          {"16/03/03", Date{2003, 3, 16}}}},
        // Texts too long to be remembered.
        {&wide,
         {{"15/03/03" + blanks + " 1", Date{2003, 3, 15}},
          {"15/03/04" + blanks + " 2", Date{2004, 3, 15}},
          {"15/03/04" + blanks + " 3", Date{2004, 3, 15}},
          {"xx/03/04" + blanks + " 4", std::optional<Date>{}}}},
    };
    // One parser per run, so whatever it keeps from record to record carries through the run; each
    // step still gets its own sink.
    for (const auto& [tpl, steps] : runs) {
        RecordParser parser(*tpl, SystemFormats{}, kCurrentYear);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.record);
            CallRowCollector sink;
            char timeSeparator = ':';
            parser.parse(step.record, timeSeparator, sink);
            ASSERT_EQ(sink.rows().size(), step.date ? 1u : 0u);
            if (step.date) {
                EXPECT_EQ(sink.rows()[0].date, *step.date);
            }
        }
    }
}

TEST(RecordParser, BadNumberStopsAtTheFirstRecordThatNeedsItAndKeepsEarlierRows) {
    // named is the quoted text the ConversionError's message must contain, such as "'1O'" for an
    // offset written with a letter O.
    struct ErrorCase {
        const char* name;
        Template tpl;
        std::string goodRecord;  // parsed without needing the bad text
        std::string badRecord;
        std::string named;
    };
    // The offset "x" is no number, but the header "Date     I" is dropped by the mandatory date
    // before the parameter is looked at, so only "15/03/03 I" reaches it.
    Template afterDate{
        .items = {item(0, 8, ItemKind::Date, 1), item(9, 9, ItemKind::DialledNumber)},
        .dateFormat = "/DD/MM/YY",
        .numbParams = {param(ParamKind::Fixed, CallColumn::Dir, "x", "I", "IN")}};
    // The good record never needs the bad text: the marker is missing from it, or it is dropped
    // first. The telephone case has no good record, since an empty position fails at once on the
    // empty record.
    const std::vector<ErrorCase> cases = {
        {"fixed offset", dialled({param(ParamKind::Fixed, CallColumn::Dir, "1O", "I", "IN")}),
         "2345", "I 2345", "'1O'"},
        {"variable offset",
         dialled({param(ParamKind::Variable, CallColumn::Prop_1, "one", "#", "3")}), "AB",
         "AB#x456C", "'one'"},
        {"variable length",
         dialled({param(ParamKind::Variable, CallColumn::Prop_1, "1", "#", "3 ")}), "AB",
         "AB#x456C", "'3 '"},
        {"telephone position",
         dialled({param(ParamKind::Telephone, CallColumn::Phone_Num, "", "", "")}), "", "", "''"},
        {"telephone offset after its marker",
         dialled({param(ParamKind::Telephone, CallColumn::Phone_Num, "+-1", "Tel:", "")}), "8495",
         "Tel:8495", "'+-1'"},
        {"dropped records never reach a parameter", afterDate, "Date     I", "15/03/03 I", "'x'"},
        {"parameter value in Date",
         dialled({param(ParamKind::Variable, CallColumn::Date, "0", "D=", "10")}), "X",
         "D=31.02.2024", "'31.02.2024'"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordParser parser(c.tpl, SystemFormats{}, kCurrentYear);
        CallRowCollector sink;
        char timeSeparator = ':';
        // An empty good record is skipped, leaving no earlier rows to keep.
        if (!c.goodRecord.empty()) parser.parse(c.goodRecord, timeSeparator, sink);
        const std::size_t before = sink.rows().size();
        try {
            parser.parse(c.badRecord, timeSeparator, sink);
            ADD_FAILURE() << "no conversion error";
        } catch (const ConversionError& e) {
            // The message must name the text that failed, so a maintainer can find it in the
            // template.
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
        // The failing record adds no row, and the rows from earlier records are still there.
        EXPECT_EQ(sink.rows().size(), before);
    }
}

}  // namespace
}  // namespace velmora
