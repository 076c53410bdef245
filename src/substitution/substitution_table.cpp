/*
 * Reads tables as key/value pairs and writes them as substitution tables of Keys and Values
 * fields. Reading goes through readPairs over the table's row list; writing either builds a whole
 * new table through replaceTable or appends to the existing one after checking its fields and
 * unique tags, so a refused row is found before any row is written. Texts are cut to 40 characters
 * on the way in.
 */
#include "substitution/substitution_table.h"

#include <unordered_set>

#include "dbase/table.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "substitution/staged_table.h"

namespace velmora {
namespace {

std::string_view cut(std::string_view text, std::size_t width) {
    // A width beyond the text's length leaves it whole.
    return text.substr(0, std::min(text.size(), width));
}

std::string_view trimTrailingBlanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::vector<KeyValue> readPairs(const Table& table, int keyColumn, int valueColumn) {
    std::vector<KeyValue> pairs;
    const RowList rows = table.rows();
    pairs.reserve(rows.size());
    for (std::uint32_t record : rows) {
        pairs.push_back({table.text(record, keyColumn),
                         valueColumn < 0 ? std::string() : table.text(record, valueColumn)});
    }
    return pairs;
}

// The field an append writes into: a character field of that name.
int characterField(const Table& table, std::string_view name) {
    const int f = table.fieldIndex(name);
    // A missing field and a non-character field are refused alike, before any row is appended.
    if (f < 0 || table.fields()[static_cast<std::size_t>(f)].type != FieldType::Character) {
        throw EngineError("В таблице " + table.path() + " нет текстового поля " +
                          std::string(name) + ": строки в нее не записаны");
    }
    return f;
}

// A unique tag would refuse a row half-way through the append; every key it would hold is
// checked first, so the append either goes in whole or not at all.
void checkUniqueTags(const Table& table, const std::vector<KeyValue>& pairs, int keysField,
                     int valuesField) {
    for (const IndexDef& tag : table.indexes()) {
        if (!tag.unique) continue;
        const int f = table.fieldIndex(tag.field);
        if (f < 0) continue;
        const auto width =
            static_cast<std::size_t>(table.fields()[static_cast<std::size_t>(f)].length);
        std::unordered_set<std::string> keys;
        // Deleted records keep their index entries, so they count too.
        for (std::uint32_t record = 1; record <= table.recordCount(); ++record) {
            keys.emplace(table.view(record, f));
        }
        for (const KeyValue& pair : pairs) {
            // A field the pairs do not fill stays blank in every new row.
            const std::string_view text = f == keysField     ? std::string_view(pair.key)
                                          : f == valuesField ? std::string_view(pair.value)
                                                             : std::string_view();
            // Cut first to 40, then to the field's width, trailing blanks trimmed: for a field 10
            // wide, "ABCDEFGHIJKL" becomes "ABCDEFGHIJ".
            const std::string_view stored = trimTrailingBlanks(
                cut(cut(text, static_cast<std::size_t>(kSubstitutionTextWidth)), width));
            // The pairs go into the same set, so two pairs clashing with each other are caught
            // too, as are two blank texts for a field the pairs leave empty.
            if (!keys.emplace(stored).second) {
                throw EngineError("Строка \"" + cp1251ToUtf8(stored) + "\" уже есть в поле " +
                                  cp1251ToUtf8(tag.field) + " таблицы " + table.path() +
                                  ", а индекс " + cp1251ToUtf8(tag.name) +
                                  " не допускает повторов: строки к таблице не добавлены");
            }
        }
    }
}

}  // namespace

const std::vector<FieldDef>& substitutionFields() {
    // Built once on first use and shared by every caller.
    static const std::vector<FieldDef> fields = {
        FieldDef::character("Keys", kSubstitutionTextWidth),
        FieldDef::character("Values", kSubstitutionTextWidth),
    };
    return fields;
}

std::string_view storedText(std::string_view text) {
    return trimTrailingBlanks(cut(text, static_cast<std::size_t>(kSubstitutionTextWidth)));
}

std::vector<KeyValue> readKeysValues(const Table& table) {
    return readPairs(table, table.field("Keys"), table.field("Values"));
}

void writeKeysValues(Table& table, const std::vector<KeyValue>& pairs) {
    const int keys = characterField(table, "Keys");
    const int values = characterField(table, "Values");
    const auto width = static_cast<std::size_t>(kSubstitutionTextWidth);
    for (const KeyValue& pair : pairs) {
        table.append();
        table.setText(keys, cut(pair.key, width));
        table.setText(values, cut(pair.value, width));
        // A refused row throws after the earlier pairs were posted; those rows stay in the table.
        if (!table.post()) {
            throw EngineError("Таблица " + table.path() + " не приняла строку с ключом \"" +
                              cp1251ToUtf8(pair.key) + "\"");
        }
    }
}

std::vector<KeyValue> readTablePairs(const std::string& path, const SystemFormats& formats) {
    Table table(formats, {});  // only read: no date needed
    table.open(path);
    // Field 0 is the key; the value is field 1 when there is one, otherwise every value is empty.
    return readPairs(table, 0, table.fields().size() > 1 ? 1 : -1);
}

std::vector<KeyValue> readSlotTable(const std::string& path, const SystemFormats& formats) {
    Table table(formats, {});  // only read: no date needed
    table.open(path);
    return readKeysValues(table);
}

void writePairs(const std::string& path, const std::vector<KeyValue>& pairs, PairWrite mode,
                const TodayFn& today) {
    if (mode == PairWrite::Replace) {
        // The new table has no index tags; if filling throws, the old file stays as it was.
        replaceTable(
            path, substitutionFields(), {}, [&](Table& table) { writeKeysValues(table, pairs); },
            today);
        return;
    }
    Table table({}, today);
    table.open(path, OpenMode::Writable);
    // Fields and unique tags are checked before the first append, so these errors leave the table
    // untouched.
    const int keys = characterField(table, "Keys");
    const int values = characterField(table, "Values");
    checkUniqueTags(table, pairs, keys, values);
    writeKeysValues(table, pairs);
    table.close();
}

}  // namespace velmora
