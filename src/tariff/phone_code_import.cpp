/*
 * Turns the phone code import text into rows and writes them into a fresh phone code table.
 * parsePhoneCodeLine splits one line, and parsePhoneCodes collects every row. importPhoneCodes
 * feeds each line into the table through replaceTable, reporting progress by byte offset, then
 * reopens the table and rebuilds the phone code cache. importPhoneCodeFile reads the file first
 * and turns a read failure into a message.
 */
#include "tariff/phone_code_import.h"

#include <algorithm>
#include <new>

#include "dbase/table.h"
#include "platform/error.h"
#include "platform/text_file.h"
#include "substitution/staged_table.h"
#include "tariff/reference_data.h"
#include "tariff/reference_tables.h"

namespace velmora {
namespace {

// Keeps at most kPhoneCodeTextWidth bytes; a shorter text is returned whole.
std::string cut(std::string_view text) {
    return std::string(text.substr(0, std::min<std::size_t>(text.size(), kPhoneCodeTextWidth)));
}

// Calls `line(text, next)` for each line: its text without the line feed, and the offset of
// the byte after its line feed (one past the end for a last line without one).
template <typename LineFn>
void forEachLine(std::string_view bytes, LineFn line) {
    std::size_t start = 0;
    // Empty bytes call line no times, and a final line feed adds no empty last line because start
    // then equals the size. Example: "a\nb" calls line("a", 2) and then line("b", 4), where 4 is
    // one past the end of the 3 bytes.
    while (start < bytes.size()) {
        const std::size_t lf = bytes.find('\n', start);
        const std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
        line(bytes.substr(start, end - start), end + 1);
        start = end + 1;
    }
}

}  // namespace

std::optional<PhoneCodeRow> parsePhoneCodeLine(std::string_view line) {
    const std::size_t first = line.find(';');
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t second = line.find(';', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    std::string_view zone = line.substr(second + 1);
    // The line end's CR, where there is one; a zone number keeps every real character.
    if (!zone.empty() && zone.back() == '\r') zone.remove_suffix(1);
    return PhoneCodeRow{cut(line.substr(0, first)), cut(line.substr(first + 1, second - first - 1)),
                        cut(zone)};
}

std::vector<PhoneCodeRow> parsePhoneCodes(std::string_view bytes) {
    std::vector<PhoneCodeRow> rows;
    forEachLine(bytes, [&](std::string_view line, std::size_t) {
        if (std::optional<PhoneCodeRow> row = parsePhoneCodeLine(line)) {
            rows.push_back(std::move(*row));
        }
    });
    return rows;
}

PhoneCodeImport importPhoneCodes(ReferenceData& data, std::string_view bytes,
                                 const ProgressFn& progress) {
    if (!data.paths().known()) {
        throw Error("Папка установки неизвестна: таблица телефонных кодов не может быть создана");
    }
    PhoneCodeImport summary;
    int shown = 0;
    // Passes a percent on only when it differs from the last one passed; shown starts at 0.
    auto report = [&](int percent) {
        if (percent == shown) return;
        shown = percent;
        progress(percent);
    };
    try {
        const auto fill = [&](Table& table) {
            progress(0);
            const int code = table.field("City_Code");
            const int name = table.field("City_Name");
            const int zone = table.field("City_Index");
            const auto total = static_cast<unsigned long long>(bytes.size());
            forEachLine(bytes, [&](std::string_view line, std::size_t next) {
                if (std::optional<PhoneCodeRow> row = parsePhoneCodeLine(line)) {
                    table.append();
                    table.setText(code, row->code);
                    table.setText(name, row->name);
                    table.setText(zone, row->zone);
                    // The unique tag keeps the first row of a code: a later one is dropped.
                    ++(table.post() ? summary.rows : summary.duplicates);
                } else {
                    ++summary.skipped;
                }
                // Example: a line feed at byte 50 of 200 gives next 51 and so 25 percent. A last
                // line without a line feed gives size + 1, which min clamps to 100. Empty bytes
                // never reach this line, so total is never 0.
                report(static_cast<int>(std::min<unsigned long long>(100, next * 100ULL / total)));
            });
        };
        // The table is reopened only after replaceTable has returned.
        replaceTable(data.paths().codes, phoneCodeFields(), phoneCodeIndexes(), fill, data.today());
        data.openCodes();
    } catch (...) {
        // On any failure the bar goes back to 0 and the exception goes on, so the cache is not
        // rebuilt.
        progress(0);
        throw;
    }
    data.rebuildPhoneCodes();
    progress(0);
    return summary;
}

std::optional<PhoneCodeImport> importPhoneCodeFile(ReferenceData& data, const std::string& path,
                                                   Prompts& prompts) {
    std::optional<std::string> bytes;
    try {
        // An empty result is reported as a missing file. Running out of memory gets its own
        // message. Either way the import ends with nothing changed.
        bytes = readWholeFile(path);
    } catch (const std::bad_alloc&) {
        prompts.message("Невозможно выделить память!", "Сообщение");
        return std::nullopt;
    }
    if (!bytes) {
        prompts.message("Файл " + path + " не найден!", "Сообщение");
        return std::nullopt;
    }
    return importPhoneCodes(data, *bytes, [&](int percent) { prompts.setProgress(percent); });
}

}  // namespace velmora
