#pragma once

// A call table made by a test: the stored call columns with the index "Ind", rows written
// from UTF-8 texts. Header-only, so that only the suites that use it need the engine.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dbase/table.h"
#include "platform/codepage.h"
#include "platform/date_time.h"

namespace velmora::test {

/// The stored columns of a call table, in table order.
inline std::vector<FieldDef> callTableFields() {
    std::vector<FieldDef> f = {FieldDef::date("Date"),
                               FieldDef::character("Time", 11),
                               FieldDef::character("Dlit", 11),
                               FieldDef::character("In_Num", 20),
                               FieldDef::character("Ext_Line", 20),
                               FieldDef::character("Phone_Num", 40)};
    for (const char* name : {"Bill_Code", "Cost", "Dir", "Place", "Prop_1", "Prop_2", "Calc"}) {
        f.push_back(FieldDef::character(name, 20));
    }
    return f;
}

/// One call: its date and the texts of the named columns (UTF-8); the rest stay blank.
struct TestCall {
    std::optional<Date> date;
    std::vector<std::pair<std::string, std::string>> texts;
};

/// Creates the call table at `path` with these calls and leaves it open for writing.
inline void createCallTable(Table& table, const std::string& path,
                            const std::vector<TestCall>& calls) {
    table.create(path, callTableFields(), {{"Ind", "In_Num", false}});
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
