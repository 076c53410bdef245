/*
 * Saves and loads filter files. filterFileText writes the state's twelve entries, seven weekday
 * flags and mask as twenty lines. prepareFilterLoad reads them back through parseFilterFile,
 * checkFilterExpressions and loadChange, stopping at the first refusal. The file also builds the
 * file-dialog settings and the messages a load shows.
 */
#include "filter/filter_file.h"

#include "dbase/dbf_header.h"
#include "dbase/filter_expr.h"
#include "filter/dialog_captions.h"
#include "filter/mask.h"
#include "platform/error.h"
#include "platform/numbers.h"

namespace velmora {

std::optional<DialogMessage> saveRefusal(const FilterState& state) {
    if (state.Filter_Text.empty() && state.Mask_Text.empty()) {
        return DialogMessage{"Не введены параметры фильтрации!", kMessageCaption};
    }
    return std::nullopt;
}

std::string filterFileText(const FilterState& state) {
    std::string text;
    for (const std::string& entry : state.Col_Filter) text.append(entry).append("\n");
    for (const std::int32_t flag : state.Skip_Day) text.append(intToText(flag)).append("\n");
    text.append(state.Mask_Text).append("\n");
    return text;
}

FilterFileRead parseFilterFile(std::string_view bytes, const std::string& fileName) {
    const auto damaged = [&fileName] {
        return FilterFileRead{std::nullopt, damagedFileMessage(fileName)};
    };
    std::array<std::string_view, kFilterFileLines> lines;
    std::size_t from = 0;
    for (std::string_view& line : lines) {
        // Each of the twenty lines must end in a line feed, so a file whose last line has no final
        // line feed is refused as damaged.
        const std::size_t end = bytes.find('\n', from);
        if (end == std::string_view::npos) return damaged();
        line = bytes.substr(from, end - from);
        // A carriage return anywhere in the twenty lines refuses the file, so a file with CR LF
        // line ends is not read.
        if (line.find('\r') != std::string_view::npos) return damaged();
        from = end + 1;
    }
    FilterFileContents contents;
    for (int c = 0; c < kFilterColumns; ++c) {
        contents.columns[static_cast<std::size_t>(c)] = lines[static_cast<std::size_t>(c)];
    }
    for (int d = 0; d < kWeekdays; ++d) {
        const auto flag = parseInt(lines[static_cast<std::size_t>(kFilterColumns + d)]);
        // Only a failed parse refuses the file. Any integer parseInt accepts is stored as it is,
        // not only 0 and 1.
        if (!flag) return damaged();
        contents.skipDays[static_cast<std::size_t>(d)] = *flag;
    }
    contents.mask = lines[kFilterFileLines - 1];
    if (percentBeforeEnd(contents.mask)) return damaged();
    return {std::move(contents), std::nullopt};
}

std::optional<DialogMessage> checkFilterExpressions(const FilterFileContents& contents,
                                                    const std::vector<FieldDef>& fields,
                                                    const SystemFormats& formats, int currentYear,
                                                    const std::string& fileName) {
    // A scratch state is joined the same way applyFilterChange joins allEntries, so the text
    // tested is the text the load would set.
    FilterState joined;
    joined.Col_Filter = contents.columns;
    JoinColumnFilters(joined, std::nullopt);
    const DbfHeader header = dbf::newHeader(fields, fileName);
    try {
        // The parser checks the joined text against a header built from the given field
        // definitions.
        FilterExpr::parse(joined.Filter_Text, header.fields, formats, currentYear);
    } catch (const Error&) {
        return damagedFileMessage(fileName);
    }
    return std::nullopt;
}

FilterChange loadChange(const FilterFileContents& contents) {
    FilterChange change;
    change.allEntries = contents.columns;
    change.skipDays = contents.skipDays;
    if (!contents.mask.empty()) {
        change.mask = contents.mask;
        change.phoneListToMask = true;
    }
    change.dateListToRange = !contents.columns[kDateColumn].empty();
    change.filtering = TableFiltering::Apply;
    change.reopen = true;
    return change;
}

FilterFileLoad prepareFilterLoad(std::string_view bytes, const std::string& fileName,
                                 const std::vector<FieldDef>& fields, const SystemFormats& formats,
                                 int currentYear) {
    FilterFileRead read = parseFilterFile(bytes, fileName);
    if (!read.contents) return {std::nullopt, std::move(read.refusal)};
    if (auto refusal =
            checkFilterExpressions(*read.contents, fields, formats, currentYear, fileName)) {
        return {std::nullopt, std::move(refusal)};
    }
    return {loadChange(*read.contents), std::nullopt};
}

DialogMessage fileNotFoundMessage(const std::string& fileName) {
    return {"Файл " + fileName + " не найден!", kMessageCaption};
}

DialogMessage damagedFileMessage(const std::string& fileName) {
    return {"Файл " + fileName + " поврежден!", kMessageCaption};
}

FileChoice saveFilterChoice(const std::string& filtersFolder) {
    return {"Сохранение параметров фильтрации",
            filtersFolder,
            "FTR файл (.ftr)|*.ftr",
            "ftr",
            "Default",
            true};
}

FileChoice openFilterChoice(const std::string& filtersFolder) {
    return {"Введите имя файла параметров фильтрации",
            filtersFolder,
            "FTR файл (.ftr)|*.ftr|Все файлы|*.*",
            "ftr",
            "",
            false};
}

}  // namespace velmora
