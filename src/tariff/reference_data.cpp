/*
 * Loads, repairs and replaces the reference data: the prefix list, the zone table, and the phone
 * code table with its cache. loadReferenceData resets everything and reads the prefix file. It
 * then opens the code and zone tables, puts an empty table in place of a code table that cannot be
 * opened, and rebuilds the cache. replaceZones and savePrefixes check the new data first and leave
 * the old data when a check fails. After a zone change the cache is rebuilt, so its coefficients
 * follow the new zone table.
 */
#include "tariff/reference_data.h"

#include <filesystem>
#include <new>
#include <system_error>
#include <unordered_set>

#include "dbase/table.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/system_error_text.h"
#include "platform/text_file.h"
#include "substitution/staged_table.h"
#include "substitution/substitution_table.h"
#include "tariff/reference_tables.h"

namespace velmora {
namespace {

const char* const kCaption = "Сообщение";

void requirePaths(const ReferenceData& data) {
    if (!data.paths().known()) {
        throw Error("Папка установки неизвестна: таблицы телефонных кодов недоступны");
    }
}

// An empty phone code table in place of one that cannot be opened. The old file is kept
// beside it: it may be readable by other means, and nothing else holds its rows.
void recreatePhoneCodeTable(ReferenceData& data) {
    const std::string& path = data.paths().codes;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        // The damaged file is kept as path + ".bad". A failed rename throws before the table is
        // closed or replaced.
        std::filesystem::rename(path, path + ".bad", ec);
        if (ec) {
            throw Error("Не удалось сохранить поврежденную таблицу " + path + " как " + path +
                        ".bad: " + systemErrorText(ec.value()));
        }
    }
    data.codes().close();
    // The empty fill gives a table with the phone code fields and indexes but no rows.
    replaceTable(
        path, phoneCodeFields(), phoneCodeIndexes(), [](Table&) {}, data.today());
    data.openCodes();
}

}  // namespace

ReferenceData::ReferenceData(const SystemFormats& formats, TodayFn today)
    : m_today(std::move(today)),
      m_zones(std::make_unique<Table>(formats, m_today)),
      m_codes(std::make_unique<Table>(formats, m_today)) {}

ReferenceData::~ReferenceData() = default;

void ReferenceData::openCodes() {
    requirePaths(*this);
    openPhoneCodeTable(*m_codes, m_paths.codes, *m_zones);
}

void ReferenceData::openZones() {
    requirePaths(*this);
    openZoneTable(*m_zones, m_paths.zones);
}

void ReferenceData::rebuildPhoneCodes() { m_phoneCodes = readPhoneCodes(*m_codes); }

std::vector<KeyValue> ReferenceData::zonePairs() const {
    // A closed zone table gives no pairs instead of being read.
    return m_zones->isOpen() ? readKeysValues(*m_zones) : std::vector<KeyValue>{};
}

void ReferenceData::close() {
    m_codes->close();
    m_zones->close();
    m_prefixes.clear();
    m_phoneCodes.clear();
}

ReferenceStartup loadReferenceData(ReferenceData& data, const InstallFolder& folder,
                                   Prompts& prompts) {
    ReferenceStartup result;
    data.close();
    data.setPaths(ReferencePaths::under(folder));
    data.setLocalCallCost(0);

    std::optional<std::string> bytes;
    try {
        bytes = readWholeFile(data.paths().prefixes);
    } catch (const std::bad_alloc&) {
        prompts.message("Невозможно выделить память!", kCaption);
        result.prefixesTooLarge = true;
        return result;
    }
    if (!bytes) {
        prompts.message("Файл " + data.paths().prefixes + " не найден!", kCaption);
        // Without a prefix file no table is opened and the cache is not rebuilt.
        return result;
    }
    data.setPrefixes(parsePrefixList(*bytes));
    result.prefixesLoaded = true;

    bool codesOpened = true;
    try {
        // close() above has closed the zone table, so the code table is opened before the zones
        // are. Its error text is dropped because the repair message below does not use it.
        data.openCodes();
    } catch (const Error&) {
        codesOpened = false;
    }
    std::string zonesFailure;
    try {
        data.openZones();
    } catch (const Error& e) {
        zonesFailure = e.what();
    }
    // Both opens run before any message, so both failures are reported in one pass, the code table
    // first.
    if (!codesOpened) {
        prompts.message(
            "Таблица телефонных кодов повреждена. Необходимо обновление этой таблицы путем "
            "импортирования данных из текстового файла. ",
            kCaption);
        try {
            recreatePhoneCodeTable(data);
            result.codesRecreated = true;
        } catch (const Error& e) {
            // A failed repair is shown but does not stop the load; the zone message and the cache
            // rebuild still follow.
            prompts.showError(e.what());
        }
    }
    if (!zonesFailure.empty()) {
        result.zonesMissing = true;
        prompts.message("Таблица зон не открыта: " + zonesFailure +
                            ". Таблица телефонных кодов сохранена, но коэффициенты зон будут "
                            "пустыми, пока таблица зон не будет задана командой \"Таблица зон "
                            "и коофициентов...\".",
                        kCaption);
    }
    // Runs on every path that gets this far. With the code table closed it yields an empty cache.
    data.rebuildPhoneCodes();
    return result;
}

bool replaceZones(ReferenceData& data, const std::vector<KeyValue>& pairs, Prompts& prompts) {
    requirePaths(data);
    std::unordered_set<std::string_view> seen;
    for (const KeyValue& pair : pairs) {
        const std::string_view key = storedText(pair.key);
        // The first repeated key stops the check before anything is written, and the zone table
        // stays as it was.
        if (seen.insert(key).second) continue;
        prompts.message(
            "Номер зоны \"" + cp1251ToUtf8(key) + "\" встречается в таблице зон " +
                data.paths().zones +
                " больше одного раза, а номера зон не должны повторяться. Таблица зон не "
                "изменена.",
            kCaption);
        return false;
    }
    replaceTable(
        data.paths().zones, zoneFields(), zoneIndexes(),
        [&](Table& table) { writeKeysValues(table, pairs); }, data.today());
    data.openZones();
    // The code table is reopened only if it was closed, then the cache takes up the new
    // coefficients.
    if (!data.codes().isOpen()) data.openCodes();
    data.rebuildPhoneCodes();
    return true;
}

bool savePrefixes(ReferenceData& data, const std::vector<std::string>& lines, Prompts& prompts) {
    if (lines.empty()) {
        prompts.message("Список пуст!", kCaption);
        return false;
    }
    // A ";" would split the prefix when the file is read back, so such a list is refused before
    // any write.
    for (const std::string& line : lines) {
        if (line.find(';') == std::string::npos) continue;
        prompts.message("Префикс \"" + cp1251ToUtf8(line) +
                            "\" содержит знак \";\", которым в файле префиксов разделяются "
                            "префиксы. Уберите его: список префиксов не сохранен.",
                        kCaption);
        return false;
    }
    requirePaths(data);
    try {
        writeFileAtomically(data.paths().prefixes, prefixFileBytes(lines));
    } catch (const Error&) {
        prompts.message("Невозможно создать файл!", kCaption);
        return false;
    }
    // The list in memory changes only after the file has been written.
    std::vector<CCodes> prefixes;
    prefixes.reserve(lines.size());
    for (const std::string& line : lines) prefixes.push_back({line});
    data.setPrefixes(std::move(prefixes));
    return true;
}

}  // namespace velmora
