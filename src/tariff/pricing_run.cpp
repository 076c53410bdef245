/*
 * Runs a Tariff over every visible row of an open call table and writes each new Cost and Place.
 * Each new text is first cut and trimmed to what its field would store, so a row whose stored
 * texts already match is not rewritten. A failed write cancels the pending edit and is rethrown as
 * PricingInterrupted, whose count tells how many leading rows kept their prices.
 */
#include "tariff/pricing_run.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "dbase/dbf_file.h"
#include "dbase/table.h"

namespace velmora {
namespace {

// A text as a field of `width` bytes keeps it: cut, then trimmed as reading trims.
std::string_view asStored(std::string_view text, std::size_t width) {
    text = text.substr(0, width);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
    return text;
}

struct PricedField {
    int field;
    std::size_t width;
};

PricedField textField(const Table& table, std::string_view name) {
    const int f = table.field(name);
    // The width is the field's declared length and is used to cut texts the way the file would.
    return {f, static_cast<std::size_t>(table.fields()[static_cast<std::size_t>(f)].length)};
}

}  // namespace

PricingInterrupted::PricingInterrupted(std::size_t rowsDone, std::size_t rows,
                                       std::string_view cause)
    : Error("Тарификация не завершена: цены записаны у первых " + std::to_string(rowsDone) +
            " звонков из " + std::to_string(rows) + ". " + std::string(cause)),
      m_rowsDone(rowsDone) {}

PricingResult priceTable(Table& table, const Tariff& tariff, const ProgressFn& progress) {
    if (!table.isOpen() || table.isReadOnly()) {
        throw EngineError("Таблица " + table.path() + " не открыта для записи");
    }
    const int phone = table.field("Phone_Num");
    const int dlit = table.field("Dlit");
    const PricedField cost = textField(table, "Cost");
    const PricedField place = textField(table, "Place");

    PricingResult result;
    const RowList rows = table.rows();
    result.rows = rows.size();
    PercentProgress percent(progress, rows.size());
    std::size_t done = 0;
    try {
        for (const std::uint32_t record : rows) {
            // Progress is reported before each row, from the count of rows already finished.
            percent.at(done);
            if (const std::optional<CallPrice> price =
                    tariff.price(table.view(record, phone), table.view(record, dlit))) {
                ++result.priced;
                if (price->durationUnreadable) ++result.unreadableDurations;
                const std::string_view newCost = asStored(price->cost, cost.width);
                const std::string_view newPlace = asStored(price->place, place.width);
                // Comparing against the stored views skips any edit that would write the same
                // bytes.
                if (table.view(record, cost.field) != newCost ||
                    table.view(record, place.field) != newPlace) {
                    table.edit(record);
                    table.setText(cost.field, newCost);
                    table.setText(place.field, newPlace);
                    if (!table.post()) {
                        throw EngineError("Таблица " + table.path() + " не приняла запись " +
                                          std::to_string(record));
                    }
                    ++result.rewritten;
                }
            }
            ++done;
        }
        // The rows reach the file here, so a write that fails is this run's failure.
        table.flush();
    } catch (const RewriteFailed& e) {
        // The rewrites go to the file in blocks: the rows before the first record the file
        // did not take keep their prices, whichever row the walk had reached.
        table.cancel();
        // lower_bound counts the visible rows whose record number comes before the first record
        // the file did not take.
        const auto unwritten = std::lower_bound(rows.begin(), rows.end(), e.firstRecord());
        const auto written = static_cast<std::size_t>(std::distance(rows.begin(), unwritten));
        // min keeps the count from exceeding the rows the walk had finished.
        throw PricingInterrupted(std::min(done, written), rows.size(), e.what());
    } catch (const Error& e) {
        table.cancel();
        // For any other Error, the rows walked so far are reported as done.
        throw PricingInterrupted(done, rows.size(), e.what());
    }
    return result;
}

std::optional<std::string> unreadableDurationsMessage(const PricingResult& result) {
    if (result.unreadableDurations == 0) return std::nullopt;
    return "Не удалось прочитать длительность звонков: " +
           std::to_string(result.unreadableDurations);
}

}  // namespace velmora
