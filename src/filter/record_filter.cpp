#include "filter/record_filter.h"

#include "filter/mask.h"
#include "substitution/substitution_map.h"

namespace velmora {

RecordFilter::RecordFilter(const FilterState& state, bool dateRangeMode, bool maskInForce,
                           const SubstitutionMap* boundPhone)
    : m_maskInForce(maskInForce), m_boundPhone(boundPhone) {
    if (dateRangeMode) {
        for (int d = 0; d < kWeekdays; ++d) {
            if (state.Skip_Day[static_cast<std::size_t>(d)] == 1) m_hiddenDays |= 1u << d;
        }
    }
    if (maskInForce) {
        m_maskText = state.Mask_Text;
        m_maskLen = state.Mask_Len;
        m_maskMinLen = state.Mask_Min_Len;
        m_maskParts = state.Mask_Parts;
    }
}

bool RecordFilter::acceptsDay(int weekday, std::string_view phone) const {
    if (weekday >= 0 && (m_hiddenDays >> weekday & 1u) != 0) return false;
    if (!m_maskInForce) return true;
    std::string_view value = phone;
    if (m_boundPhone != nullptr) {
        if (const std::string* name = m_boundPhone->valueOf(phone)) value = *name;
    }
    return matchMask(m_maskText, m_maskLen, m_maskMinLen, m_maskParts, value);
}

bool RecordFilter::accepts(const std::optional<Date>& date, std::string_view phone) const {
    const bool dated = date && isValidDate(date->year, date->month, date->day);
    return acceptsDay(dated ? weekday(*date) - 1 : -1, phone);
}

bool RecordFilter::acceptsStored(std::string_view storedDate, std::string_view phone) const {
    return acceptsDay(m_hiddenDays == 0 ? -1 : storedDateWeekday(storedDate), phone);
}

int storedDateWeekday(std::string_view storedDate) {
    if (storedDate.size() != 8) return -1;
    int digits[8];
    for (std::size_t i = 0; i < 8; ++i) {
        const char c = storedDate[i];
        if (c < '0' || c > '9') return -1;
        digits[i] = c - '0';
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int month = digits[4] * 10 + digits[5];
    const int day = digits[6] * 10 + digits[7];
    if (!isValidDate(year, month, day)) return -1;
    return weekday({year, month, day}) - 1;
}

FilterRecordFn Table1FilterRecord(const RecordFilter& filter, const Table& table) {
    if (filter.acceptsEveryRow()) return {};
    const int date = table.field("Date");
    const int phone = table.field("Phone_Num");
    return [filter, date, phone](const Table& t, std::uint32_t record) {
        return filter.acceptsStored(t.view(record, date), t.view(record, phone));
    };
}

}  // namespace velmora
