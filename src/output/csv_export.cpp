/*
 * Writes the visible rows of a call table to a ";"-separated file and turns the way it ended into
 * a result and a message. The field of each output column is looked up once, a path that names the
 * table's own files is refused before anything is created, and each row then goes through a
 * BlockFile with its date in display form. finishCsvFile flushes and closes the file, removes a
 * cut file, and decides the status.
 */
#include "output/csv_export.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "dbase/table.h"
#include "output/block_file.h"
#include "output/output_columns.h"
#include "platform/error.h"

namespace velmora {
bool isCallTableFile(const std::string& tablePath, const std::string& path) {
    std::filesystem::path own(tablePath);
    // The first pass, with the empty extension, compares with the table path unchanged; the other
    // two passes replace its extension.
    for (const char* extension : {"", ".mdx", ".prm"}) {
        if (*extension) own.replace_extension(extension);
        std::error_code ec;
        // The error_code form returns false when `path` does not exist yet, which is the usual
        // case for a new export.
        if (std::filesystem::equivalent(path, own, ec)) return true;
    }
    return false;
}

CsvResult exportCsv(const Table& table, const std::string& path, const ProgressFn& progress) {
    if (!table.isOpen()) throw EngineError("Таблица " + table.path() + " не открыта");
    std::array<int, kOutputColumnCount> fields{};
    for (const OutputColumn column : outputColumns()) {
        fields[static_cast<std::size_t>(column)] = table.field(storedColumnName(column));
    }
    // The date text is written first on each line and the loop below starts at field 1, so
    // fields[0] is never written as stored.
    const int date = fields[static_cast<std::size_t>(OutputColumn::Date)];
    const RowList rows = table.rows();

    // Tested before create, which would otherwise replace the table's own file.
    if (isCallTableFile(table.path(), path)) {
        return {CsvStatus::NotCreated, rows.size(), "файл принадлежит таблице звонков"};
    }
    BlockFile file;
    if (!file.create(path)) return {CsvStatus::NotCreated, rows.size(), file.errorText()};
    PercentProgress percent(progress, rows.size());
    std::size_t done = 0;
    // Calls come in date order, so the date text is made again only when the date changes.
    std::optional<std::string> lastDate;
    std::string dateText;
    for (const std::uint32_t record : rows) {
        // After a failed write the remaining rows are skipped; finishCsvFile then reports the
        // failure.
        if (file.failed()) break;
        percent.at(done++);
        if (const std::string_view stored = table.view(record, date);
            !lastDate || stored != *lastDate) {
            lastDate = stored;
            // The stored text is compared, but the display text comes from table.text, which gives
            // the date in the short format.
            dateText = table.text(record, date);
        }
        file.append(dateText);
        for (std::size_t i = 1; i < fields.size(); ++i) {
            file.append(';');
            file.append(table.view(record, fields[i]));
        }
        file.append("\r\n");
    }
    return finishCsvFile(file, path, rows.size());
}

CsvResult finishCsvFile(BlockFile& file, const std::string& path, std::size_t rows) {
    if (!file.finish()) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(path, ignored)) {
            // Only a regular file is removed, and errors are ignored because the write failure is
            // what gets reported.
            std::filesystem::remove(path, ignored);
        }
        return {CsvStatus::WriteFailed, rows, file.errorText()};
    }
    return {CsvStatus::Written, rows, {}};
}

std::optional<CsvMessage> csvExportMessage(const CsvResult& result, const std::string& path) {
    switch (result.status) {
        case CsvStatus::NotCreated:
            return CsvMessage{"Невозможно создать файл!", "Сообщение"};
        case CsvStatus::WriteFailed:
            return CsvMessage{"Ошибка записи файла " + path + "!", "Ошибка"};
        case CsvStatus::Written:
            break;
    }
    return std::nullopt;
}

}  // namespace velmora
