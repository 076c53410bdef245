/*
 * Holds the date dialog's six text fields and seven weekday boxes and turns them, on OK or Enter,
 * into one FilterChange: a range entry on the date column plus a full set of Skip_Day flags, with
 * the filter applied. Cancel and Escape only send the date list back to its first item. Setters
 * ignore a field or box index out of range, and the getters read such an index as empty or
 * unticked.
 */
#include "filter/date_filter_model.h"

#include <optional>

#include "filter/column_expression.h"
#include "platform/date_time.h"
#include "platform/numbers.h"

namespace velmora {
namespace {

// Gives no date when any part is not an integer or when the day does not exist in that month and
// year, such as 31.02.
std::optional<Date> dateOf(const std::string& day, const std::string& month,
                           const std::string& year) {
    const auto d = parseInt(day), m = parseInt(month), y = parseInt(year);
    if (!d || !m || !y || !isValidDate(*y, *m, *d)) return std::nullopt;
    return Date{*y, *m, *d};
}

}  // namespace

const std::array<const char*, DateFilterModel::kWeekdayBoxes> DateFilterModel::kWeekdayBoxCaptions =
    {"Понедельник", "Вторник", "Среда", "Четверг", "Пятница", "Суббота", "Воскресенье"};

void DateFilterModel::setField(int field, std::string text) {
    if (field >= 0 && field < kFields) m_fields[static_cast<std::size_t>(field)] = std::move(text);
}

const std::string& DateFilterModel::field(int field) const {
    static const std::string kNone;
    return field >= 0 && field < kFields ? m_fields[static_cast<std::size_t>(field)] : kNone;
}

void DateFilterModel::setWeekdayBox(int box, bool ticked) {
    if (box >= 0 && box < kWeekdayBoxes) m_boxes[static_cast<std::size_t>(box)] = ticked;
}

bool DateFilterModel::weekdayBox(int box) const {
    return box >= 0 && box < kWeekdayBoxes && m_boxes[static_cast<std::size_t>(box)];
}

DialogOutcome DateFilterModel::accept(bool refreshCount) const {
    // Blanks are checked before existence, so a blank field gets the first message even when
    // another field holds an impossible date.
    for (const std::string& f : m_fields) {
        if (f.empty()) return DialogOutcome::refuse("Введены не все элементы даты!");
    }
    const auto low = dateOf(m_fields[0], m_fields[1], m_fields[2]);
    const auto high = dateOf(m_fields[3], m_fields[4], m_fields[5]);
    if (!low || !high) return DialogOutcome::refuse("Введенной даты не существует!");

    FilterChange change;
    change.entry =
        ColumnEntry{kDateColumn, rangeExpression(kDateColumn, writeShortDate(*low, m_formats),
                                                 writeShortDate(*high, m_formats))};
    // CheckBox1 ... CheckBox6 are Monday ... Saturday, CheckBox7 is Sunday (Skip_Day 0).
    std::array<std::int32_t, kWeekdays> skip{};
    // Box b sets Skip_Day[(b + 1) % 7]: box 0 sets index 1, and box 6 wraps to index 0.
    for (int box = 0; box < kWeekdayBoxes; ++box) {
        if (m_boxes[static_cast<std::size_t>(box)])
            skip[static_cast<std::size_t>((box + 1) % 7)] = 1;
    }
    // Unticked boxes leave 0, so the whole Skip_Day array is replaced and not merged with earlier
    // flags.
    change.skipDays = skip;
    change.filtering = TableFiltering::Apply;
    change.refreshCount = refreshCount;
    return DialogOutcome::closeWith(std::move(change));
}

DialogOutcome DateFilterModel::cancel() const {
    FilterChange change;
    change.listToAll = kDateColumn;
    return DialogOutcome::closeWith(std::move(change));
}

DialogOutcome DateFilterModel::keyDown(int key) const {
    if (key == kKeyEnter) return accept(false);
    if (key == kKeyEscape) return cancel();
    return {};
}

}  // namespace velmora
