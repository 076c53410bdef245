#pragma once

// Substitution tables on disk: small dBASE tables of `Keys` and `Values` (character 40, no
// index) that the key/value editor writes and the binding slots read.

#include <string>
#include <string_view>
#include <vector>

#include "dbase/field_def.h"
#include "platform/date_time.h"
#include "platform/system_formats.h"
#include "substitution/substitution_map.h"

namespace velmora {

class Table;

/// Width of `Keys` and `Values` in the tables the editor writes.
inline constexpr int kSubstitutionTextWidth = 40;

/// File filter of the dialogs that choose a dBASE table.
inline constexpr const char* kDbfFileFilter = "DBF файл (.dbf)|*.dbf|Все файлы|*.*";

/// The fields of a substitution table: Keys and Values, character 40.
const std::vector<FieldDef>& substitutionFields();

/// A text as a Keys or Values field keeps it: cut to 40 characters, trailing blanks dropped.
std::string_view storedText(std::string_view text);

/// Reads any dBASE table as pairs in record order: its first field as the key and its second
/// as the value, both as the text a cell shows (numbers and dates included). A table of one
/// field gives its texts as keys with empty values. Throws EngineError when the table cannot
/// be read.
std::vector<KeyValue> readTablePairs(const std::string& path, const SystemFormats& formats = {});

/// Reads a table bound to a binding slot through its fields `Keys` and `Values` (in any letter
/// case, wherever they stand), in record order. Throws EngineError when the table cannot be
/// read or lacks one of the two fields.
std::vector<KeyValue> readSlotTable(const std::string& path, const SystemFormats& formats = {});

/// The rows of an open table through its fields Keys and Values, in record order. Throws
/// EngineError when it lacks one of them.
std::vector<KeyValue> readKeysValues(const Table& table);

/// Appends the pairs to an open writable table with character fields Keys and Values, texts
/// cut to 40 characters and to the fields' widths. Throws EngineError when a field is missing
/// or the table refuses a row (a unique tag already holding its key).
void writeKeysValues(Table& table, const std::vector<KeyValue>& pairs);

/// How writePairs treats an existing table.
enum class PairWrite {
    /// A new table replaces any table of that name; it takes the old one's place only once
    /// it is complete.
    Replace,
    /// The pairs go after the last row of the existing table.
    Append,
};

/// Writes pairs in their order, Keys and Values cut to 40 characters. Appending needs a table
/// with character fields Keys and Values; texts then go in cut to those fields' widths. Before
/// anything is appended the pairs are checked against every unique index tag of that table,
/// so that no row is refused half-way. Throws EngineError naming the table when it cannot be
/// written; an append then keeps the rows it had. The headers carry the date `today` gives.
void writePairs(const std::string& path, const std::vector<KeyValue>& pairs, PairWrite mode,
                const TodayFn& today);

}  // namespace velmora
