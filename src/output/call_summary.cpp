#include "output/call_summary.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "dbase/table.h"
#include "output/call_cost.h"
#include "output/call_duration.h"
#include "output/compensated_sum.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/numbers.h"
#include "substitution/binding_slots.h"

namespace velmora {
namespace {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

/// The figures of one stored text while the rows are walked.
struct Tally {
    std::string key;
    std::size_t calls = 0;
    std::int64_t seconds = 0;
    CompensatedSum cost;
};

/// The hour a stored time starts with ("9:05:07" is 9); empty when it starts otherwise.
std::optional<int> hourOf(std::string_view time) {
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

}  // namespace

std::optional<OutputColumn> summaryColumnNamed(std::string_view name) {
    for (const OutputColumn column : kSummaryColumns) {
        if (storedColumnName(column) == name) return column;
    }
    return std::nullopt;
}

CallSummary summarizeCalls(const Table& table, OutputColumn column, const BindingSlots* bindings,
                           char decimalSeparator) {
    if (!table.isOpen()) throw EngineError("Таблица " + table.path() + " не открыта");
    const int groupField = table.field(storedColumnName(column));
    const int dateField = table.field("Date");
    const int timeField = table.field("Time");
    const int dlitField = table.field("Dlit");
    const int costField = table.field("Cost");

    CallSummary summary;
    summary.column = column;
    std::vector<Tally> tallies;
    std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> tallyOf;
    std::map<std::string, std::size_t, std::less<>> callsOnDay;  // by the stored YYYYMMDD
    CompensatedSum totalCost;

    // Neighbouring calls often share their group, date and cost: the last of each is kept so
    // that most rows look nothing up.
    std::size_t lastTally = 0;
    std::size_t* lastDay = nullptr;
    std::string lastDate;
    std::string lastCostText;
    std::optional<double> lastCost;

    const RowList rows = table.rows();
    for (const std::uint32_t record : rows) {
        const std::string_view key = table.view(record, groupField);
        if (tallies.empty() || tallies[lastTally].key != key) {
            auto found = tallyOf.find(key);
            if (found == tallyOf.end()) {
                found = tallyOf.emplace(std::string(key), tallies.size()).first;
                tallies.emplace_back().key = key;
            }
            lastTally = found->second;
        }
        Tally& tally = tallies[lastTally];
        ++tally.calls;

        if (const auto seconds = durationSeconds(table.view(record, dlitField))) {
            tally.seconds += *seconds;
        }
        const std::string_view costText = table.view(record, costField);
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
            lastDay = date.empty() ? nullptr : &callsOnDay[lastDate];
        }
        if (lastDay) ++*lastDay;
        if (const auto hour = hourOf(table.view(record, timeField))) {
            ++summary.hours[static_cast<std::size_t>(*hour)];
        }
    }

    summary.totals.calls = rows.size();
    summary.totals.cost = totalCost.value();
    for (const Tally& tally : tallies) summary.totals.seconds += tally.seconds;

    for (const auto& [stored, calls] : callsOnDay) {
        // The engine stores dates as YYYYMMDD; a text that is not one counts on no day.
        const std::optional<std::int32_t> ymd = parseInt(stored);
        if (!ymd || stored.size() != 8) continue;
        const Date date{*ymd / 10000, *ymd / 100 % 100, *ymd % 100};
        if (isValidDate(date.year, date.month, date.day)) summary.days.push_back({date, calls});
    }

    const int slot = boundSlotOf(bindings, column);
    summary.bound = slot >= 0;
    if (slot < 0) {
        // One group per stored text: the tallies in the order of their texts.
        std::vector<std::size_t> byText(tallies.size());
        for (std::size_t i = 0; i < byText.size(); ++i) byText[i] = i;
        std::sort(byText.begin(), byText.end(),
                  [&](std::size_t a, std::size_t b) { return tallies[a].key < tallies[b].key; });
        summary.groups.reserve(tallies.size());
        for (const std::size_t i : byText) {
            Tally& tally = tallies[i];
            SummaryGroup& group = summary.groups.emplace_back();
            group.keys.push_back(tally.key);
            group.text = std::move(tally.key);
            group.figures = {tally.calls, tally.seconds, tally.cost.value()};
        }
        return summary;
    }
    // One group per name the slot gives, its stored texts gathered.
    std::map<std::string, std::pair<SummaryGroup, CompensatedSum>> groups;
    for (Tally& tally : tallies) {
        std::string text = bindings->substitutedText(slot, tally.key);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        auto& [group, cost] = groups[text];
        group.keys.push_back(std::move(tally.key));
        group.figures.calls += tally.calls;
        group.figures.seconds += tally.seconds;
        cost.add(tally.cost);
    }
    summary.groups.reserve(groups.size());
    for (auto& [text, entry] : groups) {
        entry.first.text = text;
        entry.first.figures.cost = entry.second.value();
        summary.groups.push_back(std::move(entry.first));
    }
    return summary;
}

SummaryFigure shareBasis(const SummaryFigures& totals) {
    return totals.cost != 0 ? SummaryFigure::Cost : SummaryFigure::Calls;
}

double sharePercent(const SummaryFigures& group, const SummaryFigures& totals) {
    const SummaryFigure basis = shareBasis(totals);
    const double total = figureOf(totals, basis);
    return total == 0 ? 0 : figureOf(group, basis) * 100 / total;
}

std::vector<std::size_t> sortedGroups(const CallSummary& summary, SummaryOrder order) {
    std::vector<std::size_t> positions(summary.groups.size());
    for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = i;
    if (order.figure == SummaryFigure::Text) {
        // The groups are kept in the order of their texts.
        if (order.ascending) return positions;
        std::reverse(positions.begin(), positions.end());
        return positions;
    }
    const SummaryFigure figure =
        order.figure == SummaryFigure::Share ? shareBasis(summary.totals) : order.figure;
    std::stable_sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) {
        const double x = figureOf(summary.groups[a].figures, figure);
        const double y = figureOf(summary.groups[b].figures, figure);
        return order.ascending ? x < y : x > y;
    });
    return positions;
}

std::vector<SummaryLine> summaryLines(const CallSummary& summary,
                                      const std::vector<std::size_t>& order,
                                      SummaryNumberFormat format) {
    const auto line = [&](std::string text, const SummaryFigures& figures) {
        return SummaryLine{
            std::move(text), std::to_string(figures.calls),
            formatDuration(figures.seconds, format.timeSeparator),
            formatGeneral(figures.cost, format.decimalSeparator),
            formatTwoDecimals(sharePercent(figures, summary.totals), format.decimalSeparator)};
    };
    std::vector<SummaryLine> lines;
    lines.reserve(order.size() + 1);
    for (const std::size_t i : order) {
        const SummaryGroup& group = summary.groups.at(i);
        lines.push_back(
            line(group.text.empty() ? utf8ToCp1251(kBlankGroupText) : group.text, group.figures));
    }
    SummaryLine totals = line(utf8ToCp1251(kTotalsText), summary.totals);
    // Shares of an empty summary are all 0; the totals line still stands for the whole.
    totals.share = summary.totals.calls == 0 ? "0" : "100";
    lines.push_back(std::move(totals));
    return lines;
}

}  // namespace velmora
