#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dbase/table.h"
#include "filter/filter_state.h"
#include "platform/date_time.h"

namespace velmora {

class SubstitutionMap;

/// The record filter (Table1FilterRecord): the two conditions the expression does not state,
/// the weekdays left out by the date filter and the dialled-number mask. Built from the
/// filter state and the filter bar's selections at the moment filtering is switched on; it
/// keeps its own copy of the mask, so testing a row allocates nothing.
class RecordFilter {
public:
    /// `dateRangeMode`: the date list shows "По диапазону..."; `maskInForce`: the phone list
    /// shows "Маска..."; `boundPhone`: the Phone_Num slot's table while it is bound, else null
    /// (not owned; it must outlive the filter).
    RecordFilter(const FilterState& state, bool dateRangeMode, bool maskInForce,
                 const SubstitutionMap* boundPhone);

    /// Whether a call with this date (none when the row's Date is empty) and dialled number
    /// stays visible. A call without a date has no weekday to leave out; a date range in the
    /// expression hides it already.
    bool accepts(const std::optional<Date>& date, std::string_view phone) const;
    /// As accepts(), with the date as the table stores it: "YYYYMMDD", or empty when none.
    bool acceptsStored(std::string_view storedDate, std::string_view phone) const;

    /// True when no row can be refused, so the engine need not ask at all.
    bool acceptsEveryRow() const { return m_hiddenDays == 0 && !m_maskInForce; }
    /// True when some weekday is left out, so the date has to be looked at.
    bool leavesOutWeekdays() const { return m_hiddenDays != 0; }
    /// True when the mask applies, so the dialled number has to be looked at.
    bool masks() const { return m_maskInForce; }

    /// Whether the weekday of a date ("YYYYMMDD", or empty) is left out.
    bool hidesStoredDate(std::string_view storedDate) const;
    /// Whether a dialled number (or its name, while Phone_Num is bound) fits the mask; true
    /// while no mask is in force.
    bool passesMask(std::string_view phone) const;

private:
    /// `weekday`: 0 = Sunday ... 6 = Saturday, or -1 for no date.
    bool hidesWeekday(int weekday) const {
        return weekday >= 0 && (m_hiddenDays >> weekday & 1u) != 0;
    }

    /// Bit d set: weekday d (0 = Sunday) is hidden.
    std::uint8_t m_hiddenDays = 0;
    bool m_maskInForce = false;
    const SubstitutionMap* m_boundPhone = nullptr;
    std::string m_maskText;
    std::int32_t m_maskLen = 0;
    std::int32_t m_maskMinLen = 0;
    std::vector<MaskPart> m_maskParts;
};

/// The weekday (0 = Sunday ... 6 = Saturday) of a date stored as "YYYYMMDD"; -1 when the text
/// is not such a date.
int storedDateWeekday(std::string_view storedDate);

/// The engine's per-row callback for `table` (whose Date and Phone_Num fields it reads), or
/// an empty callback when the filter accepts every row. The filter is copied into it.
FilterRecordFn Table1FilterRecord(const RecordFilter& filter, const Table& table);

}  // namespace velmora
