#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/call_row.h"
#include "platform/date_time.h"
#include "platform/system_formats.h"
#include "templates/template_model.h"

namespace velmora {

/// Turns log records into call rows through one template. An import or update makes one
/// parser and feeds it every record: the template's numbers and digit sets are worked out
/// once, and the buffers of times and durations are reused from record to record.
class RecordParser {
public:
    /// `tpl` must outlive the parser and stay unchanged. `currentYear` completes dates written
    /// without a year and places two-digit years (taken once for a whole import).
    RecordParser(const Template& tpl, const SystemFormats& formats, int currentYear);
    RecordParser(Template&&, const SystemFormats&, int) = delete;

    /// Parses one record (without its line end) and hands its row to `sink`, unless a
    /// mandatory date, time or duration cannot be read (the record is dropped silently).
    /// `timeSeparator` is the application's time separator: times are read and written with
    /// it, and each time or duration item replaces it by its format's separator.
    /// Throws ConversionError naming a parameter text that is not the whole number it must
    /// be, or a value placed in `Date` that is not a date; no row is handed over then.
    void parse(std::string_view record, char& timeSeparator, CallRowSink& sink);

private:
    struct Item {
        std::int64_t offset;
        std::int64_t length;
        ItemKind kind;
        bool mandatory;
        /// The column a plain text item fills, -1 for the kinds that are read or worked
        /// through.
        std::int8_t column;
    };

    // A parameter with its numbers read ahead. A number that is not one stays empty and is
    // reported (by converting its text again) only when a record needs it.
    struct Param {
        const Numb_Param* source;
        std::optional<std::int32_t> offset;
        std::optional<std::int32_t> length;
        std::optional<std::size_t> column;
        std::array<bool, 256> digits;
    };

    // Where the `Date` column's value came from; a later item or parameter replaces it.
    enum class DateSource { None, Item, Param };

    template <typename TextOf>
    bool parseItems(char& timeSeparator, TextOf textOf);
    bool parseItem(const Item& item, std::string_view text, char& timeSeparator);
    void readItemDate(std::string_view text);
    std::string_view timeText(std::string_view read, const Time& time, char timeSeparator,
                              std::string& buffer) const;
    bool readDuration(const Item& item, std::string_view text, char& timeSeparator);
    void applyParameters(std::string_view text);
    std::optional<std::string_view> valueOf(const Param& param, std::string_view text) const;
    void setText(CallColumn column, std::string_view text);

    std::vector<Item> m_items;
    /// The record length from which no item reaches past the record's end (none when an item
    /// begins before the record): every item's text is then its plain slice.
    std::int64_t m_itemsReach = 0;
    std::vector<Param> m_params;
    SystemFormats m_formats;
    TimeWriter m_timeWriter;
    int m_currentYear;
    std::optional<char> m_dateSeparator;
    DateOrder m_dateOrder;
    std::optional<char> m_timeSeparator;
    std::optional<char> m_durationSeparator;
    bool m_durationMinutesFirst;

    CallRow m_row;
    DateSource m_dateSource = DateSource::None;
    std::string_view m_dateText;
    // The last date item's text and what it read: consecutive calls mostly share a date.
    std::array<char, 16> m_lastDateText{};
    std::size_t m_lastDateSize = m_lastDateText.size() + 1;  // none yet
    std::optional<Date> m_lastDate;
    std::string m_timeText;
    std::string m_duration;
    std::string m_durationText;
};

}  // namespace velmora
