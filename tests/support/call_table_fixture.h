#pragma once

// A call table made by a test: the stored call columns with the index "Ind", rows written
// from UTF-8 texts. Header-only, so that only the suites that use it need the engine.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dbase/field_def.h"
#include "dbase/index_def.h"
#include "dbase/table.h"
#include "import/call_table.h"
#include "platform/codepage.h"
#include "platform/date_time.h"

namespace velmora::test {

/// One call: its date and the texts of the named columns (UTF-8); the rest stay blank.
struct TestCall {
    std::optional<Date> date;
    std::vector<std::pair<std::string, std::string>> texts;
};

/// Creates the call table at `path` with these calls and leaves it open for writing.
inline void createCallTable(Table& table, const std::string& path,
                            const std::vector<TestCall>& calls) {
    table.create(path, CallTable::fields(), CallTable::indexes());
    for (const TestCall& call : calls) {
        table.append();
        table.setDate(table.field("Date"), call.date);
        for (const auto& [column, text] : call.texts) {
            table.setText(table.field(column), utf8ToCp1251(text));
        }
        table.post();
    }
    table.flush();
}

/// A cell of record `record` as UTF-8.
inline std::string cellText(const Table& table, std::uint32_t record, std::string_view column) {
    return cp1251ToUtf8(table.text(record, table.column(column)));
}

}  // namespace velmora::test
