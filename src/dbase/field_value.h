#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dbase/dbf_header.h"
#include "platform/date_time.h"
#include "platform/system_formats.h"

namespace velmora::dbf {

/// The text without its trailing blanks (and NULs, which some writers pad with).
std::string_view trimTrailing(std::string_view text);
/// The text without blanks (and NULs) at either end.
std::string_view trimBoth(std::string_view text);

/// A date as a date field stores it: "YYYYMMDD".
std::string dateBytes(const Date& date);
/// Whether the 8 bytes of a date field hold no date (blanks, or zeros as some writers put).
bool isEmptyDate(std::string_view bytes);
/// The date in the 8 bytes of a date field; empty when there is none or it is not a date.
std::optional<Date> readDateBytes(std::string_view bytes);

/// The field's bytes in `record`, trimmed: trailing blanks for a character field, blanks at
/// both ends for the others.
std::string_view fieldView(const FieldLayout& field, const char* record);
/// The field as text: a character field trimmed, a date in the short date format (empty
/// when none), a logical field "T", "F" or empty, a number as written, trimmed.
std::string fieldText(const FieldLayout& field, const char* record, const SystemFormats& formats);

/// Stores a text: a character field takes it left-aligned, blank-padded and cut to its width;
/// a numeric field right-aligned; a logical field its first character. A date field, or a
/// number that does not fit, throws EngineError.
void putText(const FieldLayout& field, char* record, std::string_view text);
/// Stores a date, or blanks for none, in a date field; an invalid date or another field
/// throws EngineError.
void putDate(const FieldLayout& field, char* record, const std::optional<Date>& date);

}  // namespace velmora::dbf
