#pragma once

// The text file the phone code table is imported from: one code a line, as
// "code;city name;zone number", lines ended by CR LF or LF, code page 1251.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prompts.h"

namespace velmora {

class ReferenceData;

/// One line of the import text, each text cut to the phone code table's 20 characters.
struct PhoneCodeRow {
    std::string code;
    std::string name;
    std::string zone;
    friend bool operator==(const PhoneCodeRow&, const PhoneCodeRow&) = default;
};

/// Reads one line (without its line feed): the code up to the first ";", the name up to the
/// next ";", the zone number is the rest, less one trailing carriage return; a further ";"
/// stays in the zone number. Empty when the line has fewer than two ";".
std::optional<PhoneCodeRow> parsePhoneCodeLine(std::string_view line);

/// Every row of an import text, in file order, duplicates included. A last line without a
/// line end counts as a line. Any bytes are accepted.
std::vector<PhoneCodeRow> parsePhoneCodes(std::string_view bytes);

/// What an import did.
struct PhoneCodeImport {
    std::size_t rows = 0;        ///< rows in the new table
    std::size_t duplicates = 0;  ///< rows dropped: their code was already in the table
    std::size_t skipped = 0;     ///< lines without two ";"
};

/// Called with the progress bar's new value (0 to 100).
using ProgressFn = std::function<void(int percent)>;

/// Replaces the phone code table by the rows of an import text (the first row of a code
/// wins) and rebuilds the phone code cache. The new table takes the old one's place only once
/// it is complete: when it cannot be written, the old table and cache stay and Error says
/// why. The progress runs P x 100 / N as the line ending at byte P of N is done (told only
/// when it changes), and returns to 0.
PhoneCodeImport importPhoneCodes(ReferenceData& data, std::string_view bytes,
                                 const ProgressFn& progress);

/// The import of the file at `path` ("Импорт таблицы телефонных кодов..."), with progress
/// and messages through `prompts`. Empty, after a message, when the file cannot be read.
std::optional<PhoneCodeImport> importPhoneCodeFile(ReferenceData& data, const std::string& path,
                                                   Prompts& prompts);

}  // namespace velmora
