#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/error.h"
#include "platform/progress.h"
#include "tariff/pricing.h"

namespace velmora {

class Table;

/// What a pricing run did to the visible rows.
struct PricingResult {
    std::size_t rows = 0;       ///< visible rows walked
    std::size_t priced = 0;     ///< rows given a cost and a place (none with no prefixes)
    std::size_t rewritten = 0;  ///< rows whose stored Cost or Place changed
    /// Long-distance rows priced "0" because their Dlit could not be read as a time.
    std::size_t unreadableDurations = 0;
};

/// A pricing run stopped by a failed write. The rows before `rowsDone` keep their new prices,
/// the rest are as they were, and no row is half-written. The text says so (UTF-8).
class PricingInterrupted : public Error {
public:
    /// Stopped at visible row `rowsDone` (0-based) of `rows` by the error text `cause`.
    PricingInterrupted(std::size_t rowsDone, std::size_t rows, std::string_view cause);
    /// Visible rows walked before the failure: these keep their new prices.
    std::size_t rowsDone() const { return m_rowsDone; }

private:
    std::size_t m_rowsDone;
};

/// Prices every row the table's filter shows, in table order: its Cost and Place from the
/// dialled number (Phone_Num) and duration (Dlit). Rows the filter hides, rows the tariff does
/// not price and rows whose texts would not change are not written. The table must be open
/// for writing. The rewritten rows go to the file in large blocks and are all in it when the
/// run returns. Throws EngineError before any change when it is not, or lacks a column;
/// PricingInterrupted when a write fails half-way. Only Cost and Place change and neither is
/// indexed, so a run killed in the middle of a block can leave at most one row with a mix of
/// its old and new Cost and Place and nothing else changed; running it again mends that row.
PricingResult priceTable(Table& table, const Tariff& tariff, const ProgressFn& progress = {});

/// Caption of the message after a run.
inline constexpr std::string_view kPricingCaption = "Сообщение";

/// The message after a run that met unreadable durations (UTF-8); empty when it met none.
std::optional<std::string> unreadableDurationsMessage(const PricingResult& result);

}  // namespace velmora
