/*
 * Tests Tariff::price on single calls. Each call has a number and a duration text, and gives a
 * cost text, a place and an unreadable-duration flag, or nothing when the prefix list is empty.
 * Each case runs under a comma locale and a point locale: costs and coefficients are written with
 * commas and converted. The tests cover how the first matching prefix and the longest phone code
 * are chosen, and billing by started minutes. They also cover rounding to two decimals, and
 * durations read with the time separator given to the Tariff.
 */
#include "tariff/pricing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/codepage.h"

namespace velmora {
namespace {

// Costs and coefficients are written here with a comma and turned into each locale's.
std::string inLocale(std::string text, char decimalSeparator) {
    // Replaces every comma, so a text holding other commas would also change. The cases here hold
    // at most one.
    std::replace(text.begin(), text.end(), ',', decimalSeparator);
    return text;
}

std::vector<SystemFormats> locales() {
    SystemFormats comma;
    comma.decimalSeparator = ',';
    SystemFormats point;
    point.decimalSeparator = '.';
    return {comma, point};
}

std::vector<CCodes> prefixes(std::initializer_list<const char*> list) {
    // Prefixes keep their list order. The cases below depend on it, because the first prefix that
    // matches wins.
    std::vector<CCodes> p;
    for (const char* c : list) p.push_back({c});
    return p;
}

// The codes of the worked examples: Moscow at 2,5 a minute and Zelenograd in a zone the
// zone table lacks.
std::vector<TnCodes> referenceCodes(char decimalSeparator) {
    return {{"495", utf8ToCp1251("Москва"), "1", inLocale("2,5", decimalSeparator)},
            {"4955", utf8ToCp1251("Зеленоград"), "9", ""}};
}

struct Priced {
    std::string cost;
    std::string place;  // UTF-8
    bool unreadable = false;
    friend bool operator==(const Priced&, const Priced&) = default;
};

void PrintTo(const Priced& p, std::ostream* os) {
    *os << "{" << p.cost << ", " << p.place << (p.unreadable ? ", unreadable" : "") << "}";
}

// Converts a CallPrice into a comparable value. The place is converted from CP1251 to UTF-8, so
// expected names can be written as plain literals.
std::optional<Priced> priced(const Tariff& tariff, const char* phone, const char* dlit) {
    const std::optional<CallPrice> p = tariff.price(phone, dlit);
    if (!p) return std::nullopt;
    return Priced{std::string(p->cost), cp1251ToUtf8(p->place), p->durationUnreadable};
}

TEST(PricingTest, WorkedExamplesOnCommaAndPointLocales) {
    struct Row {
        const char* phone;
        const char* dlit;
        Priced expected;
    };
    const Row rows[] = {
        {"84951234567", "0:01:30", {"5", "Москва"}},
        {"84955123456", "0:02:00", {"0", "Зеленоград"}},
        {"2345678", "0:10:00", {"1", "Местный"}},
        // The prefix 8 is taken first; the rest, beginning 10, matches no code.
        {"8101234567890", "0:03:00", {"0", "Не определено"}},
    };
    for (const SystemFormats& formats : locales()) {
        SCOPED_TRACE(std::string("decimal separator ") + formats.decimalSeparator);
        // Local calls cost 1, and ':' separates the parts of a duration.
        const Tariff tariff(prefixes({"8", "810"}), referenceCodes(formats.decimalSeparator), 1,
                            formats, ':');
        for (const Row& row : rows) {
            SCOPED_TRACE(row.phone);
            EXPECT_EQ(priced(tariff, row.phone, row.dlit), row.expected);
        }
    }
}

TEST(PricingTest, EdgeCases) {
    struct Case {
        const char* what;
        std::vector<CCodes> prefixes;
        std::vector<TnCodes> codes;  // with comma coefficients
        double localCost;
        const char* phone;
        const char* dlit;
        std::optional<Priced> expected;  // cost with a comma
    };
    const std::vector<TnCodes> reference = referenceCodes(',');
    std::vector<TnCodes> withCountry = reference;
    withCountry.push_back({"44", "UK", "5", "10"});
    const std::vector<CCodes> eight = prefixes({"8", "810"});
    // Worked numbers: "hours count" bills 1:02:01 as 63 started minutes, and 63 × 2.5 = 157.5.
    // "Rounded half up" gives 0.125 → 0.13. With 810 listed first, 8104412345678 leaves
    // 4412345678, which matches 44 at 10 a minute: 3 minutes cost 30.
    const Case cases[] = {
        {"empty prefix list leaves the row",
         {},
         reference,
         1,
         "84951234567",
         "0:01:00",
         std::nullopt},
        {"empty number is local", eight, reference, 1, "", "0:01:00", Priced{"1", "Местный"}},
        {"number equal to a prefix", eight, reference, 1, "8", "0:01:00",
         Priced{"0", "Не определено"}},
        {"8 listed first hides 810", eight, withCountry, 1, "8104412345678", "0:03:00",
         Priced{"0", "Не определено"}},
        {"810 listed first reaches the country code", prefixes({"810", "8"}), withCountry, 1,
         "8104412345678", "0:03:00", Priced{"30", "UK"}},
        {"810 listed first, a domestic number", prefixes({"810", "8"}), withCountry, 1,
         "84951234567", "0:01:00", Priced{"2,5", "Москва"}},
        {"empty prefix never matches", prefixes({"", "8"}), reference, 1, "84951234567", "0:01:00",
         Priced{"2,5", "Москва"}},
        {"only an empty prefix: every call is local", prefixes({""}), reference, 2, "84951234567",
         "0:01:00", Priced{"2", "Местный"}},
        {"prefixes compare case-sensitively", prefixes({"p"}), reference, 1, "P495", "0:01:00",
         Priced{"1", "Местный"}},
        {"4955 beats 495", eight, reference, 1, "849551234", "0:01:00", Priced{"0", "Зеленоград"}},
        {"495 when the rest is not 4955", eight, reference, 1, "84956", "0:01:00",
         Priced{"2,5", "Москва"}},
        {"zero duration", eight, reference, 1, "84951234567", "0:00:00", Priced{"0", "Москва"}},
        {"one second bills a minute", eight, reference, 1, "84951234567", "0:00:01",
         Priced{"2,5", "Москва"}},
        {"hours count", eight, reference, 1, "84951234567", "1:02:01", Priced{"157,5", "Москва"}},
        {"rounded to two decimals",
         eight,
         {{"495", "X", "1", "1,234"}},
         1,
         "8495",
         "0:01:00",
         Priced{"1,23", "X"}},
        {"rounded half up",
         eight,
         {{"495", "X", "1", "0,125"}},
         1,
         "8495",
         "0:01:00",
         Priced{"0,13", "X"}},
        {"whole product without decimals",
         eight,
         {{"495", "X", "1", "3"}},
         1,
         "8495",
         "0:01:00",
         Priced{"3", "X"}},
        {"coefficient that is not a number",
         eight,
         {{"495", "X", "1", "abc"}},
         1,
         "8495",
         "0:05:00",
         Priced{"0", "X"}},
        {"local cost 0", eight, reference, 0, "2345678", "0:10:00", Priced{"0", "Местный"}},
        {"local cost in the general format", eight, reference, 1.5, "2345678", "0:10:00",
         Priced{"1,5", "Местный"}},
        {"local cost does not depend on the duration", eight, reference, 1, "2345678", "",
         Priced{"1", "Местный"}},
        {"empty duration", eight, reference, 1, "84951234567", "", Priced{"0", "Москва", true}},
        {"duration that is not a time", eight, reference, 1, "84951234567", "1:2x",
         Priced{"0", "Москва", true}},
        {"duration past a day", eight, reference, 1, "84951234567", "25:00:00",
         Priced{"0", "Москва", true}},
        {"unknown code does not read the duration", eight, reference, 1, "8777", "",
         Priced{"0", "Не определено"}},
    };
    for (const SystemFormats& formats : locales()) {
        const char sep = formats.decimalSeparator;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", decimal separator " + sep);
            std::vector<TnCodes> codes = c.codes;
            // Coefficients are converted per locale, so one case table serves both separators.
            for (TnCodes& code : codes) code.coefficient = inLocale(code.coefficient, sep);
            const Tariff tariff(c.prefixes, codes, c.localCost, formats, ':');
            std::optional<Priced> expected = c.expected;
            // The expected cost gets the same conversion, so "157,5" becomes "157.5" under the
            // point locale.
            if (expected) expected->cost = inLocale(expected->cost, sep);
            EXPECT_EQ(priced(tariff, c.phone, c.dlit), expected);
        }
    }
}

// A coefficient written with the other locale's separator is not a number there.
TEST(PricingTest, CoefficientWithTheOtherSeparatorPricesZero) {
    SystemFormats comma;
    comma.decimalSeparator = ',';
    const Tariff tariff(prefixes({"8"}), {{"495", "X", "1", "2.5"}}, 1, comma, ':');
    // Under a comma locale "2.5" does not parse, so the coefficient counts as not a number. The
    // cost is 0, but the duration was read fine, so the call is not flagged.
    EXPECT_EQ(priced(tariff, "8495", "0:02:00"), (Priced{"0", "X"}));
}

// Durations are read with the separator they were stored with.
TEST(PricingTest, DurationsReadWithTheApplicationTimeSeparator) {
    const SystemFormats formats;
    const Tariff dotted(prefixes({"8"}), {{"495", "X", "1", "2"}}, 1, formats, '.');
    // With '.' as the time separator, "0.01.30" bills 2 minutes at 2 each. The colon form is then
    // unreadable.
    EXPECT_EQ(priced(dotted, "8495", "0.01.30"), (Priced{"4", "X"}));
    EXPECT_EQ(priced(dotted, "8495", "0:01:30"), (Priced{"0", "X", true}));
}

TEST(PricingTest, BilledMinutesCountEveryStartedMinute) {
    struct Case {
        Time duration;
        long minutes;
    };
    // The fourth field, 999 in the third case, adds no minute. Only whole seconds start a new
    // minute, so 23:59:59 bills 1440.
    const Case cases[] = {
        {{0, 0, 0, 0}, 0},  {{0, 0, 1, 0}, 1},  {{0, 0, 0, 999}, 0},
        {{1, 2, 0, 0}, 62}, {{1, 2, 1, 0}, 63}, {{23, 59, 59, 0}, 1440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(billedMinutes(c.duration), c.minutes);
    }
}

}  // namespace
}  // namespace velmora
