#include "import/record_parser.h"

#include <algorithm>
#include <limits>

#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/numbers.h"

namespace velmora {
namespace {

// The part of `text` from `start` on, `length` characters long; positions outside the text
// hold nothing, so the part may be shorter or empty.
std::string_view slice(std::string_view text, std::int64_t start, std::int64_t length) {
    const auto size = static_cast<std::int64_t>(text.size());
    const std::int64_t begin = std::clamp<std::int64_t>(start, 0, size);
    const std::int64_t end = std::clamp<std::int64_t>(start + length, begin, size);
    return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

// Whether two short runs of bytes are the same: a loop over a few bytes costs less than a call.
bool sameBytes(const char* a, const char* b, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The column a plain text item fills; none for the kinds that are read or worked through.
std::optional<CallColumn> textColumnOf(ItemKind kind) {
    switch (kind) {
        case ItemKind::In_Num:
            return CallColumn::In_Num;
        case ItemKind::Ext_Line:
            return CallColumn::Ext_Line;
        case ItemKind::Bill_Code:
            return CallColumn::Bill_Code;
        case ItemKind::Dir:
            return CallColumn::Dir;
        case ItemKind::Cost:
            return CallColumn::Cost;
        case ItemKind::Place:
            return CallColumn::Place;
        case ItemKind::Prop_1:
            return CallColumn::Prop_1;
        case ItemKind::Prop_2:
            return CallColumn::Prop_2;
        default:
            return std::nullopt;
    }
}

// A number read ahead from `text`; when it was not one, converting the text again throws the
// conversion error that names it.
std::int64_t numberOf(const std::optional<std::int32_t>& number, std::string_view text) {
    return number ? *number : toInt(text);
}

// Digits of a telephone number: 0 to 9 and the characters of the value text with codes 33 to
// 96 ("!" to the grave accent); blanks, lowercase and Cyrillic letters never count.
std::array<bool, 256> digitSetOf(std::string_view extra) {
    std::array<bool, 256> set{};
    for (char c = '0'; c <= '9'; ++c) set[static_cast<unsigned char>(c)] = true;
    for (const char c : extra) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 33 && code <= 96) set[code] = true;
    }
    return set;
}

}  // namespace

RecordParser::RecordParser(const Template& tpl, const SystemFormats& formats, int currentYear)
    : m_formats(formats),
      m_timeWriter(formats.longTimeFormat),
      m_currentYear(currentYear),
      m_dateSeparator(formatSeparator(tpl.dateFormat)),
      m_dateOrder(dateOrderOf(formatPattern(tpl.dateFormat))),
      m_timeSeparator(formatSeparator(tpl.timeFormat)),
      m_durationSeparator(formatSeparator(tpl.durationFormat)),
      m_durationMinutesFirst(formatPattern(tpl.durationFormat) == "NN:SS") {
    m_items.reserve(tpl.items.size());
    for (const TemplateItem& item : tpl.items) {
        const auto column = textColumnOf(item.kind());
        m_items.push_back({item.offset, item.length, item.kind(), item.isMandatory(),
                           static_cast<std::int8_t>(column ? static_cast<int>(*column) : -1)});
        m_itemsReach = item.offset < 0 || item.length < 0
                           ? std::numeric_limits<std::int64_t>::max()
                           : std::max<std::int64_t>(m_itemsReach, item.offset + item.length);
    }
    m_params.reserve(tpl.numbParams.size());
    for (const Numb_Param& param : tpl.numbParams) {
        std::optional<std::size_t> column;
        if (param.targetColumn >= 0 && param.targetColumn < static_cast<int>(callColumnCount))
            column = static_cast<std::size_t>(param.targetColumn);
        m_params.push_back({&param, parseInt(param.offsetText), parseInt(param.valueText), column,
                            digitSetOf(param.valueText)});
    }
}

// Fills the columns of every item in turn, each taking its text from `textOf`; false when the
// record is to be dropped.
template <typename TextOf>
bool RecordParser::parseItems(char& timeSeparator, TextOf textOf) {
    for (const Item& item : m_items) {
        const std::string_view text = textOf(item);
        if (item.column >= 0)
            m_row.texts[static_cast<std::size_t>(item.column)] = text;
        else if (!parseItem(item, text, timeSeparator))
            return false;
    }
    return true;
}

void RecordParser::parse(std::string_view record, char& timeSeparator, CallRowSink& sink) {
    m_row.texts.fill({});
    m_row.date.reset();
    m_dateSource = DateSource::None;
    m_dateText = {};

    const bool parsed =
        static_cast<std::int64_t>(record.size()) >= m_itemsReach
            // The usual record, long enough for all items: nothing to clamp.
            ? parseItems(timeSeparator,
                         [record](const Item& item) {
                             return std::string_view(record.data() + item.offset,
                                                     static_cast<std::size_t>(item.length));
                         })
            : parseItems(timeSeparator, [record](const Item& item) {
                  return slice(record, item.offset, item.length);
              });
    if (!parsed) return;

    if (m_dateSource == DateSource::Param) {
        // The parameter replaces any date an earlier item read; an empty value leaves none.
        m_row.date.reset();
        if (!m_dateText.empty()) {
            m_row.date = readShortDate(m_dateText, m_formats, m_currentYear);
            if (!m_row.date)
                throw ConversionError("'" + cp1251ToUtf8(m_dateText) + "' - недопустимая дата");
        }
    }
    sink.append(m_row);
}

// Fills the columns of one item that is read or worked through; false when the record is to
// be dropped.
bool RecordParser::parseItem(const Item& item, std::string_view text, char& timeSeparator) {
    switch (item.kind) {
        case ItemKind::Date: {
            readItemDate(text);
            if (!m_row.date && item.mandatory) return false;
            m_dateSource = m_row.date ? DateSource::Item : DateSource::None;
            return true;
        }
        case ItemKind::Time: {
            // A template without a time format has no separator to read with: every reading
            // fails and the application's separator stays as it was.
            if (m_timeSeparator) timeSeparator = *m_timeSeparator;
            const auto time =
                m_timeSeparator ? readTime(text, timeSeparator, m_formats) : std::nullopt;
            if (!time) {
                if (item.mandatory) return false;
                setText(CallColumn::Time, {});
                return true;
            }
            setText(CallColumn::Time, timeText(text, *time, timeSeparator, m_timeText));
            return true;
        }
        case ItemKind::Duration:
            return readDuration(item, text, timeSeparator);
        case ItemKind::DialledNumber:
            applyParameters(text);
            return true;
        default:
            return true;
    }
}

// Reads a date item's text into the row.
void RecordParser::readItemDate(std::string_view text) {
    if (text.size() == m_lastDateSize &&
        sameBytes(text.data(), m_lastDateText.data(), text.size())) {
        m_row.date = m_lastDate;
        return;
    }
    const bool kept = text.size() <= m_lastDateText.size();
    if (kept) std::copy(text.begin(), text.end(), m_lastDateText.begin());
    m_lastDateSize = kept ? text.size() : m_lastDateText.size() + 1;
    // Stored from the registers it comes back in: read back from memory at once, it would
    // stall the processor.
    const std::optional<Date> date = readDate(text, m_dateSeparator, m_dateOrder, m_currentYear);
    m_row.date = date;
    m_lastDate = date;
}

// The text of a time as the table takes it: mostly the text read is written that way already.
std::string_view RecordParser::timeText(std::string_view read, const Time& time, char timeSeparator,
                                        std::string& buffer) const {
    const std::string_view within = m_timeWriter.writtenWithin(read, time, timeSeparator);
    if (!within.empty()) return within;
    m_timeWriter.write(time, timeSeparator, buffer);
    return buffer;
}

bool RecordParser::readDuration(const Item& item, std::string_view text, char& timeSeparator) {
    if (m_durationSeparator) timeSeparator = *m_durationSeparator;
    // Exchanges write durations as "MM'SS", "MM:SS" or with the hours blanked out; most as
    // "HH:MM:SS", which is read as it is.
    std::string_view duration = text;
    const auto quote = text.find('\'');
    if (quote != std::string_view::npos || m_durationMinutesFirst || text.starts_with("   ")) {
        m_duration.assign(text);
        if (quote != std::string::npos) m_duration[quote] = ':';
        if (m_durationMinutesFirst)
            m_duration.insert(0, "00:");
        else if (m_duration.starts_with("   "))
            m_duration.replace(0, 3, "00:");
        duration = m_duration;
    }

    const auto time =
        m_durationSeparator ? readTime(duration, timeSeparator, m_formats) : std::nullopt;
    if (time) {
        setText(CallColumn::Dlit, timeText(duration, *time, timeSeparator, m_durationText));
        return true;
    }
    if (item.mandatory) return false;
    setText(CallColumn::Dlit, duration);
    return true;
}

void RecordParser::applyParameters(std::string_view text) {
    for (const Param& param : m_params) {
        const auto value = valueOf(param, text);
        if (!value || !param.column) continue;
        if (*param.column == static_cast<std::size_t>(CallColumn::Date)) {
            m_dateSource = DateSource::Param;
            m_dateText = *value;
        } else {
            m_row.texts[*param.column] = *value;
        }
    }
}

// The value a parameter takes from a dialled-number item's text; none when it yields none.
// Numbers are converted only where the value depends on them.
std::optional<std::string_view> RecordParser::valueOf(const Param& param,
                                                      std::string_view text) const {
    const Numb_Param& source = *param.source;
    const std::string_view marker = source.markerText;
    const auto first = [marker](std::string_view within) {
        return marker.empty() ? std::string_view::npos : within.find(marker);
    };
    switch (source.paramKind()) {
        case ParamKind::Fixed: {
            if (param.offset && *param.offset >= 0) {
                // Only whether the marker is at its offset and not before counts: no need to
                // look past it.
                const auto at = static_cast<std::size_t>(*param.offset);
                if (marker.empty() || text.size() < at + marker.size() ||
                    !sameBytes(text.data() + at, marker.data(), marker.size()) ||
                    (at > 0 &&
                     first(text.substr(0, at + marker.size() - 1)) != std::string_view::npos)) {
                    return std::nullopt;
                }
                return std::string_view(source.valueText);
            }
            const std::size_t found = first(text);
            if (found == std::string_view::npos) return std::nullopt;
            if (static_cast<std::int64_t>(found) != numberOf(param.offset, source.offsetText))
                return std::nullopt;
            return std::string_view(source.valueText);
        }
        case ParamKind::Variable: {
            const std::size_t found = first(text);
            if (found == std::string_view::npos) return std::nullopt;
            const std::int64_t start = static_cast<std::int64_t>(found + marker.size()) +
                                       numberOf(param.offset, source.offsetText);
            return slice(text, start, numberOf(param.length, source.valueText));
        }
        case ParamKind::Telephone: {
            std::int64_t start = 0;
            const std::size_t found = first(text);
            if (marker.empty()) {
                start = numberOf(param.offset, source.offsetText);
            } else if (found == std::string_view::npos) {
                return std::string_view();
            } else {
                start = static_cast<std::int64_t>(found + marker.size());
                if (!source.offsetText.empty()) start += numberOf(param.offset, source.offsetText);
            }
            if (start < 0 || start >= static_cast<std::int64_t>(text.size()))
                return std::string_view();
            std::size_t end = static_cast<std::size_t>(start);
            while (end < text.size() && param.digits[static_cast<unsigned char>(text[end])]) ++end;
            return text.substr(static_cast<std::size_t>(start),
                               end - static_cast<std::size_t>(start));
        }
    }
    return std::nullopt;
}

void RecordParser::setText(CallColumn column, std::string_view text) {
    m_row.texts[static_cast<std::size_t>(column)] = text;
}

}  // namespace velmora
