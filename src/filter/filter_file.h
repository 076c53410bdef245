#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dbase/field_def.h"
#include "filter/dialog_outcome.h"
#include "filter/filter_state.h"
#include "platform/prompts.h"
#include "platform/system_formats.h"

namespace velmora {

/// Lines of a filter file: twelve column expressions, seven weekday flags, the mask.
inline constexpr int kFilterFileLines = 20;

/// What a filter file holds (cp1251).
struct FilterFileContents {
    std::array<std::string, kFilterColumns> columns{};
    std::array<std::int32_t, kWeekdays> skipDays{};
    std::string mask;
    friend bool operator==(const FilterFileContents&, const FilterFileContents&) = default;
};

/// A filter file read from bytes, or the message that refuses it.
struct FilterFileRead {
    std::optional<FilterFileContents> contents;
    std::optional<DialogMessage> refusal;
};

/// Save refuses an empty filter: no expression and no mask, whatever the weekday flags.
std::optional<DialogMessage> saveRefusal(const FilterState& state);

/// The file text: Col_Filter 0 to 11, Skip_Day 0 to 6 in decimal, Mask_Text, each followed
/// by a line feed.
std::string filterFileText(const FilterState& state);

/// Reads a filter file's bytes; never fails otherwise. A file with fewer than twenty line
/// feeds, a carriage return in its twenty lines, a line 13 to 19 that is not a decimal
/// integer or a mask with a "%" before its end is refused with "Файл <name> поврежден!".
/// Bytes after the twentieth line feed are ignored.
FilterFileRead parseFilterFile(std::string_view bytes, const std::string& fileName);

/// Refuses, as damaged, a file whose expressions the engine cannot apply to a table with
/// these fields (dates read in `formats`), so that loading it never leaves a call table
/// without its filter. The file's expressions are tested as the load joins them.
std::optional<DialogMessage> checkFilterExpressions(const FilterFileContents& contents,
                                                    const std::vector<FieldDef>& fields,
                                                    const SystemFormats& formats, int currentYear,
                                                    const std::string& fileName);

/// What loading the file does: the twelve entries joined with no own column, the weekday
/// flags, the mask when line 20 is not empty (the phone list then shows "Маска..."), the
/// date list on "По диапазону..." when line 1 is not empty; the table reopened with the new
/// expression; the count label left as it was.
FilterChange loadChange(const FilterFileContents& contents);

/// A filter file to load: the change to apply, or the message that refuses the file.
struct FilterFileLoad {
    std::optional<FilterChange> change;
    std::optional<DialogMessage> refusal;
};

/// Everything loading decides about a file's bytes: parseFilterFile, then
/// checkFilterExpressions against the call table's fields, then loadChange. A refused file
/// changes nothing.
FilterFileLoad prepareFilterLoad(std::string_view bytes, const std::string& fileName,
                                 const std::vector<FieldDef>& fields, const SystemFormats& formats,
                                 int currentYear);

/// "Файл <name> не найден!".
DialogMessage fileNotFoundMessage(const std::string& fileName);
/// "Файл <name> поврежден!".
DialogMessage damagedFileMessage(const std::string& fileName);

/// The save dialog's settings for the filters folder.
FileChoice saveFilterChoice(const std::string& filtersFolder);
/// The open dialog's settings for the filters folder.
FileChoice openFilterChoice(const std::string& filtersFolder);

}  // namespace velmora
