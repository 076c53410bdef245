/*
 * Tests each call row against the weekday and mask conditions snapshotted when the RecordFilter is
 * built. Table1FilterRecord copies the filter into the engine's callback and looks up the Date and
 * Phone_Num field indices only once. storedDateWeekday works directly on the stored digits.
 */
#include "filter/record_filter.h"

#include "filter/mask.h"
#include "substitution/substitution_map.h"

namespace velmora {

RecordFilter::RecordFilter(const FilterState& state, bool dateRangeMode, bool maskInForce,
                           const SubstitutionMap* boundPhone)
    : m_maskInForce(maskInForce), m_boundPhone(boundPhone) {
    if (dateRangeMode) {
        for (int d = 0; d < kWeekdays; ++d) {
            // Outside range mode m_hiddenDays stays 0, so no weekday test is ever made.
            if (state.Skip_Day[static_cast<std::size_t>(d)] == 1) m_hiddenDays |= 1u << d;
        }
    }
    if (maskInForce) {
        m_maskText = state.Mask_Text;
        m_maskLen = state.Mask_Len;
        m_maskMinLen = state.Mask_Min_Len;
        // Without a mask these fields keep their defaults; passesMask returns before it reads
        // them.
        m_maskParts = state.Mask_Parts;
    }
}

bool RecordFilter::passesMask(std::string_view phone) const {
    if (!m_maskInForce) return true;
    std::string_view value = phone;
    if (m_boundPhone != nullptr) {
        // A number with no entry in the slot table is matched as it stands.
        if (const std::string* name = m_boundPhone->valueOf(phone)) value = *name;
    }
    return matchMask(m_maskText, m_maskLen, m_maskMinLen, m_maskParts, value);
}

bool RecordFilter::hidesStoredDate(std::string_view storedDate) const {
    return m_hiddenDays != 0 && hidesWeekday(storedDateWeekday(storedDate));
}

bool RecordFilter::accepts(const std::optional<Date>& date, std::string_view phone) const {
    const bool dated = date && isValidDate(date->year, date->month, date->day);
    // The result of weekday() less one is used as the bit index (0 = Sunday); an absent or invalid
    // date gives -1, which hides nothing.
    return !hidesWeekday(dated ? weekday(*date) - 1 : -1) && passesMask(phone);
}

bool RecordFilter::acceptsStored(std::string_view storedDate, std::string_view phone) const {
    return !hidesStoredDate(storedDate) && passesMask(phone);
}

int storedDateWeekday(std::string_view storedDate) {
    // Runs for every row while weekdays are left out, so it works on the digits directly.
    if (storedDate.size() != 8) return -1;
    int digits[8];
    for (std::size_t i = 0; i < 8; ++i) {
        // Going through unsigned makes characters below '0' wrap to large values, so the one test
        // rejects both sides.
        const auto d = static_cast<unsigned>(storedDate[i] - '0');
        if (d > 9) return -1;
        digits[i] = static_cast<int>(d);
    }
    int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int month = digits[4] * 10 + digits[5];
    const int day = digits[6] * 10 + digits[7];
    // February allows 29 here, and the leap test below rejects it in common years; year "0000" is
    // refused.
    static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return -1;
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    if (month == 2 && day == 29 && !leap) return -1;
    // Sakamoto's method: the year is counted from March, so the leap day ends it.
    static constexpr int kMonthShift[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3) --year;
    // For "20240101": year becomes 2023, 2023 + 505 - 20 + 5 + 0 + 1 = 2514, and 2514 % 7 = 1,
    // Monday.
    return (year + year / 4 - year / 100 + year / 400 + kMonthShift[month - 1] + day) % 7;
}

FilterRecordFn Table1FilterRecord(const RecordFilter& filter, const Table& table) {
    if (filter.acceptsEveryRow()) return {};
    const int date = table.field("Date");
    const int phone = table.field("Phone_Num");
    // Each field is read only when its test applies; the weekday goes first, as it is the
    // cheaper test.
    return [filter, date, phone](const Table& t, std::uint32_t record) {
        if (filter.leavesOutWeekdays() && filter.hidesStoredDate(t.view(record, date))) {
            return false;
        }
        return !filter.masks() || filter.passesMask(t.view(record, phone));
    };
}

}  // namespace velmora
