/*
 * Walks the rows the table's filter shows once and tallies them per distinct stored text of the
 * grouping column, counting calls per day and per hour along the way. DistinctTexts numbers each
 * text and the Tally at the same index in `tallies` holds its figures. Afterwards the groups are
 * built in one of two ways: on an unbound column each tally becomes a group in byte order of its
 * text, and on a bound column tallies are merged under the trimmed name the slot substitutes. The
 * remaining functions order the groups by a figure and write them, plus a totals line, as cp1251
 * SummaryLine texts whose shares come from sharePercent.
 */
#include "output/call_summary.h"

#include <algorithm>
#include <map>

#include "dbase/table.h"
#include "output/call_cost.h"
#include "output/call_duration.h"
#include "output/compensated_sum.h"
#include "output/distinct_texts.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/numbers.h"
#include "substitution/binding_slots.h"

namespace velmora {
namespace {

/// The figures of one stored text while the rows are walked.
struct Tally {
    std::size_t calls = 0;
    std::int64_t seconds = 0;
    // Kept as a CompensatedSum, not a double, so merging tallies under a bound name can carry each
    // tally's lost part along.
    CompensatedSum cost;
};

/// The hour a stored time starts with ("9:05:07" is 9); empty when it starts otherwise.
std::optional<int> hourOf(std::string_view time) {
    // Up to three digits are read so that a run of three or more can be told apart and refused.
    // For "9:05:07" this gives one digit and hour 9; "24:00" and "123:00" are refused, and an
    // empty text reads no digits. Only the leading digits are looked at.
    int hour = 0;
    std::size_t digits = 0;
    while (digits < time.size() && digits < 3 && time[digits] >= '0' && time[digits] <= '9') {
        hour = hour * 10 + (time[digits] - '0');
        ++digits;
    }
    if (digits == 0 || digits > 2 || hour > 23) return std::nullopt;
    return hour;
}

/// The slot that binds `column` in `bindings`, or -1.
int boundSlotOf(const BindingSlots* bindings, OutputColumn column) {
    // Without bindings nothing is bound. Otherwise the result is the first slot whose source
    // column is this column's stored name and which is bound.
    if (bindings == nullptr) return -1;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (kBindingSlotInfo[static_cast<std::size_t>(slot)].sourceColumn ==
                storedColumnName(column) &&
            bindings->isBound(slot)) {
            return slot;
        }
    }
    return -1;
}

// Text and Share have no number of their own and give 0; firstGroups handles Text separately and
// swaps Share for the shareBasis figure before calling this.
double figureOf(const SummaryFigures& f, SummaryFigure figure) {
    switch (figure) {
        case SummaryFigure::Calls:
            return static_cast<double>(f.calls);
        case SummaryFigure::Duration:
            return static_cast<double>(f.seconds);
        case SummaryFigure::Cost:
            return f.cost;
        case SummaryFigure::Text:
        case SummaryFigure::Share:
            break;
    }
    return 0;
}

// The share is taken against `totals`, so the same figures give a different share in a different
// summary.
SummaryLine figuresLine(std::string text, const SummaryFigures& figures,
                        const SummaryFigures& totals, SummaryNumberFormat format) {
    return {std::move(text), std::to_string(figures.calls),
            formatDuration(figures.seconds, format.timeSeparator),
            formatGeneral(figures.cost, format.decimalSeparator),
            formatTwoDecimals(sharePercent(figures, totals), format.decimalSeparator)};
}

}  // namespace

std::optional<OutputColumn> summaryColumnNamed(std::string_view name) {
    for (const OutputColumn column : kSummaryColumns) {
        if (storedColumnName(column) == name) return column;
    }
    return std::nullopt;
}

CallSummary summarizeCalls(const Table& table, OutputColumn column, const BindingSlots* bindings,
                           char decimalSeparator) {
    // The check runs before any field is looked up.
    if (!table.isOpen()) throw EngineError("Таблица " + table.path() + " не открыта");
    const int groupField = table.field(storedColumnName(column));
    const int dateField = table.field("Date");
    const int timeField = table.field("Time");
    const int dlitField = table.field("Dlit");
    const int costField = table.field("Cost");

    CallSummary summary;
    summary.column = column;
    DistinctTexts keys;  // numbered as the tallies
    std::vector<Tally> tallies;
    std::map<std::string, std::size_t, std::less<>> callsOnDay;  // by the stored YYYYMMDD
    CompensatedSum totalCost;

    // Neighbouring calls often share their group, date and cost: the last of each is kept so
    // that most rows look nothing up.
    std::uint32_t lastTally = 0;
    std::size_t* lastDay = nullptr;
    std::string lastDate;
    std::string lastCostText;
    std::optional<double> lastCost;

    const RowList rows = table.rows();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::uint32_t record = rows[row];
        // Once the texts outgrow the processor's cache, each lookup would wait for memory;
        // the one some rows ahead is fetched meanwhile.
        constexpr std::size_t kAhead = 8;
        // Prefetching only pays once the table is large; below 50,000 distinct texts it is
        // skipped. Near the end of the rows there is nothing eight rows ahead, so nothing is
        // fetched.
        if (keys.size() > 50'000 && row + kAhead < rows.size()) {
            keys.prefetch(table.view(rows[row + kAhead], groupField));
        }
        const std::string_view key = table.view(record, groupField);
        // Comparing with the previous row's text first lets a run of equal group values skip the
        // hash lookup. The view from keys.text is read before add, so it is still valid here.
        if (tallies.empty() || keys.text(lastTally) != key) {
            lastTally = keys.add(key);
            // add returns a number equal to tallies.size() only for a text not met before, and
            // that is the only case in which a new Tally is added.
            if (lastTally == tallies.size()) tallies.emplace_back();
        }
        Tally& tally = tallies[lastTally];
        ++tally.calls;

        // A row whose Dlit text cannot be read still counts as a call but adds no seconds.
        if (const auto seconds = durationSeconds(table.view(record, dlitField))) {
            tally.seconds += *seconds;
        }
        const std::string_view costText = table.view(record, costField);
        // The cached text starts empty and the cached cost starts as none. A leading run of blank
        // costs therefore adds nothing and never calls callCost.
        if (costText != lastCostText) {
            lastCostText = costText;
            lastCost = callCost(costText, decimalSeparator);
        }
        if (lastCost) {
            tally.cost.add(*lastCost);
            totalCost.add(*lastCost);
        }

        const std::string_view date = table.view(record, dateField);
        if (!lastDay || date != lastDate) {
            lastDate = date;
            // The pointer into the std::map stays valid while other days are inserted. An empty
            // date leaves it null, so the call counts on no day and the next row looks its date up
            // again.
            lastDay = date.empty() ? nullptr : &callsOnDay[lastDate];
        }
        if (lastDay) ++*lastDay;
        if (const auto hour = hourOf(table.view(record, timeField))) {
            // hourOf only yields 0..23, so the index is in range.
            ++summary.hours[static_cast<std::size_t>(*hour)];
        }
    }

    // Every visible row counts here, including rows whose duration or cost could not be read.
    summary.totals.calls = rows.size();
    summary.totals.cost = totalCost.value();
    for (const Tally& tally : tallies) summary.totals.seconds += tally.seconds;

    // The map orders days by their stored text. For eight-digit YYYYMMDD texts that order is the
    // date order, which is why `days` comes out sorted.
    for (const auto& [stored, calls] : callsOnDay) {
        // The engine stores dates as YYYYMMDD; a text that is not one counts on no day.
        const std::optional<std::int32_t> ymd = parseInt(stored);
        if (!ymd || stored.size() != 8) continue;
        // The number is split arithmetically: dividing by 10000 gives the year, dividing by 100
        // and taking the remainder by 100 gives the month, and the remainder by 100 gives the day.
        const Date date{*ymd / 10000, *ymd / 100 % 100, *ymd % 100};
        if (isValidDate(date.year, date.month, date.day)) summary.days.push_back({date, calls});
    }

    const int slot = boundSlotOf(bindings, column);
    summary.bound = slot >= 0;
    if (slot < 0) {
        // One group per stored text: the tallies in the order of their texts.
        summary.groups.reserve(tallies.size());
        // sortedIds supplies the byte order of the stored texts that CallSummary.groups promises.
        for (const std::uint32_t id : keys.sortedIds()) {
            const Tally& tally = tallies[id];
            SummaryGroup& group = summary.groups.emplace_back();
            group.text = keys.text(id);
            group.figures = {tally.calls, tally.seconds, tally.cost.value()};
        }
        return summary;
    }
    // One group per name the slot gives, its stored texts gathered.
    std::map<std::string, std::pair<SummaryGroup, CompensatedSum>> groups;
    for (std::uint32_t id = 0; id < tallies.size(); ++id) {
        const Tally& tally = tallies[id];
        std::string text = bindings->substitutedText(slot, keys.text(id));
        while (!text.empty() && text.back() == ' ') text.pop_back();
        auto& [group, cost] = groups[text];
        group.keys.emplace_back(keys.text(id));
        group.figures.calls += tally.calls;
        group.figures.seconds += tally.seconds;
        cost.add(tally.cost);
    }
    summary.groups.reserve(groups.size());
    for (auto& [text, entry] : groups) {
        entry.first.text = text;
        // The cost is read out only after every tally of the name is merged, so the lost parts of
        // all of them count.
        entry.first.figures.cost = entry.second.value();
        summary.groups.push_back(std::move(entry.first));
    }
    return summary;
}

SummaryFigure shareBasis(const SummaryFigures& totals) {
    // Any total cost other than zero, negative included, makes cost the basis.
    return totals.cost != 0 ? SummaryFigure::Cost : SummaryFigure::Calls;
}

double sharePercent(const SummaryFigures& group, const SummaryFigures& totals) {
    const SummaryFigure basis = shareBasis(totals);
    const double total = figureOf(totals, basis);
    // For example, a group costing 25 out of a total of 200 gives 12.5. A zero total gives 0 and
    // avoids a division by zero.
    return total == 0 ? 0 : figureOf(group, basis) * 100 / total;
}

std::vector<std::string> groupKeys(const SummaryGroup& group) {
    // An unbound group has no keys; its one stored text is its own text.
    return group.keys.empty() ? std::vector<std::string>{group.text} : group.keys;
}

std::vector<std::size_t> sortedGroups(const CallSummary& summary, SummaryOrder order) {
    return firstGroups(summary, order, summary.groups.size());
}

std::vector<std::size_t> firstGroups(const CallSummary& summary, SummaryOrder order,
                                     std::size_t count) {
    const std::size_t size = summary.groups.size();
    // A count larger than the number of groups returns them all.
    count = std::min(count, size);
    std::vector<std::size_t> positions(size);
    for (std::size_t i = 0; i < size; ++i) positions[i] = i;
    if (order.figure == SummaryFigure::Text) {
        // The groups are kept in the order of their texts.
        if (!order.ascending) std::reverse(positions.begin(), positions.end());
        positions.resize(count);
        return positions;
    }
    const SummaryFigure figure =
        order.figure == SummaryFigure::Share ? shareBasis(summary.totals) : order.figure;
    std::vector<double> values(size);
    // Figures are read once into `values` so the comparator does no switch on each comparison.
    for (std::size_t i = 0; i < size; ++i) values[i] = figureOf(summary.groups[i].figures, figure);
    // Equal figures keep the order of the texts, which is the order of the positions.
    const auto before = [&](std::size_t a, std::size_t b) {
        if (values[a] != values[b])
            return order.ascending ? values[a] < values[b] : values[a] > values[b];
        // Breaking ties by position makes the order strict and repeatable even though std::sort is
        // not stable.
        return a < b;
    };
    if (count == size) {
        std::sort(positions.begin(), positions.end(), before);
    } else {
        // partial_sort orders only the first `count` positions, leaving the rest in no particular
        // order before they are cut off.
        std::partial_sort(positions.begin(), positions.begin() + static_cast<std::ptrdiff_t>(count),
                          positions.end(), before);
    }
    positions.resize(count);
    return positions;
}

SummaryLine summaryLine(const CallSummary& summary, const SummaryGroup& group,
                        SummaryNumberFormat format) {
    // The lines are cp1251, so the UTF-8 blank text is converted before use.
    return figuresLine(group.text.empty() ? utf8ToCp1251(kBlankGroupText) : group.text,
                       group.figures, summary.totals, format);
}

SummaryLine totalsLine(const CallSummary& summary, SummaryNumberFormat format) {
    SummaryLine totals =
        figuresLine(utf8ToCp1251(kTotalsText), summary.totals, summary.totals, format);
    // Shares of an empty summary are all 0; the totals line still stands for the whole.
    totals.share = summary.totals.calls == 0 ? "0" : "100";
    return totals;
}

std::vector<SummaryLine> summaryLines(const CallSummary& summary,
                                      const std::vector<std::size_t>& order,
                                      SummaryNumberFormat format) {
    std::vector<SummaryLine> lines;
    // One more slot for the totals line.
    lines.reserve(order.size() + 1);
    for (const std::size_t i : order)
        lines.push_back(summaryLine(summary, summary.groups.at(i), format));
    lines.push_back(totalsLine(summary, format));
    return lines;
}

}  // namespace velmora
