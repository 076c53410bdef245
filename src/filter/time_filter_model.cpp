/*
 * Models the time and duration dialog. accept() requires all six fields, then builds the column's
 * range expression from the two bounds. In time mode the fields are parsed, range-checked into
 * Time values and written in the long time format. In duration mode they are only normalised by
 * the zero rules and joined as text with the time separator. accept() rewrites the fields, which
 * is why ok() and keyDown() are not const.
 */
#include "filter/time_filter_model.h"

#include <optional>

#include "filter/column_expression.h"
#include "filter/dialog_captions.h"
#include "platform/date_time.h"
#include "platform/numbers.h"

namespace velmora {
namespace {

std::optional<Time> timeOf(const std::string& hours, const std::string& minutes,
                           const std::string& seconds) {
    const auto h = parseInt(hours), m = parseInt(minutes), s = parseInt(seconds);
    if (!h || !m || !s) return std::nullopt;
    // Each part must be a number in clock range; for example, 24 hours or 60 minutes is refused.
    if (*h < 0 || *h > 23 || *m < 0 || *m > 59 || *s < 0 || *s > 59) return std::nullopt;
    return Time{*h, *m, *s, 0};
}

}  // namespace

TimeFilterModel::TimeFilterModel(int column, char timeSeparator, SystemFormats formats)
    : m_column(column), m_timeSeparator(timeSeparator), m_formats(std::move(formats)) {}

const char* TimeFilterModel::caption() const {
    return durationMode() ? kDurationDialogCaption : kTimeDialogCaption;
}

void TimeFilterModel::setField(int field, std::string text) {
    // An index outside 0 to 5 is ignored.
    if (field >= 0 && field < kFields) m_fields[static_cast<std::size_t>(field)] = std::move(text);
}

const std::string& TimeFilterModel::field(int field) const {
    static const std::string kNone;
    // An index out of range gets a shared empty string instead of an out-of-range access.
    return field >= 0 && field < kFields ? m_fields[static_cast<std::size_t>(field)] : kNone;
}

void TimeFilterModel::applyZeroRules() {
    for (std::size_t first : {0u, 3u}) {
        std::string& hours = m_fields[first];
        // "00" becomes "0" and "09" becomes "9"; a one-character hour is left alone.
        if (hours.size() == 2 && hours[0] == '0') hours.erase(0, 1);
        for (std::size_t part : {first + 1, first + 2}) {
            // With separator ':' the fields "07", "5" and "30" end up as "7:05:30".
            if (m_fields[part].size() == 1) m_fields[part].insert(0, 1, '0');
        }
    }
}

std::string TimeFilterModel::durationText(std::size_t first) const {
    return m_fields[first] + m_timeSeparator + m_fields[first + 1] + m_timeSeparator +
           m_fields[first + 2];
}

DialogOutcome TimeFilterModel::accept(bool refreshCount) {
    for (const std::string& f : m_fields) {
        if (f.empty()) return DialogOutcome::refuse("Введены не все элементы времени!");
    }
    std::string low, high;
    if (durationMode()) {
        // The fields are not parsed in this mode, so a duration bound is whatever text the zero
        // rules leave.
        applyZeroRules();
        low = durationText(0);
        high = durationText(3);
    } else {
        const auto from = timeOf(m_fields[0], m_fields[1], m_fields[2]);
        const auto to = timeOf(m_fields[3], m_fields[4], m_fields[5]);
        if (!from || !to) return DialogOutcome::refuse("Неправильный формат даты!");
        low = writeTime(*from, m_timeSeparator, m_formats);
        high = writeTime(*to, m_timeSeparator, m_formats);
    }
    FilterChange change;
    change.entry = ColumnEntry{m_column, rangeExpression(m_column, low, high)};
    change.filtering = TableFiltering::Apply;
    change.refreshCount = refreshCount;
    return DialogOutcome::closeWith(std::move(change));
}

DialogOutcome TimeFilterModel::cancel() const {
    FilterChange change;
    change.listToAll = m_column;
    return DialogOutcome::closeWith(std::move(change));
}

DialogOutcome TimeFilterModel::keyDown(int key) {
    if (key == kKeyEnter) return accept(false);
    if (key == kKeyEscape) return cancel();
    return {};
}

}  // namespace velmora
