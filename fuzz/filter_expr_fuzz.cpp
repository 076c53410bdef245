// Filter expressions compiled against the call table's fields, then tried on a few records.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dbase/dbf_header.h"
#include "dbase/filter_expr.h"
#include "import/call_table.h"
#include "platform/error.h"
#include "support/scratch_folder.h"

namespace {

using velmora::FieldLayout;

// Built once from a fresh call-table header; its offsets say where each field's bytes sit in a
// record.
const std::vector<FieldLayout>& callFields() {
    static const std::vector<FieldLayout> fields =
        velmora::dbf::newHeader(velmora::CallTable::fields(), "calls.dbf").fields;
    return fields;
}

// Exactly one record long, so that a read past the record is caught.
using Record = std::vector<char>;

Record record(const std::vector<std::pair<std::string, std::string>>& values) {
    const auto& fields = callFields();
    const FieldLayout& last = fields.back();
    // The record's length is taken from the end of the last field, and it is filled with spaces so
    // that fields given no value are blank.
    Record bytes(static_cast<std::size_t>(last.offset + last.def.length), ' ');
    for (const auto& [name, value] : values)
        for (const FieldLayout& f : fields)
            if (f.def.name == name) std::copy(value.begin(), value.end(), bytes.begin() + f.offset);
    return bytes;
}

const std::vector<Record>& records() {
    // The first record is all blank; the others fill different sets of fields, among them dates
    // from several years.
    static const std::vector<Record> rows = {
        record({}),
        record({{"Date", "20030201"}, {"In_Num", "101"}, {"Phone_Num", "89161234567"}}),
        record({{"Date", "19991231"}, {"In_Num", "105"}, {"Cost", "12,50"}, {"Dir", "IN"}}),
        record({{"Date", "20260115"}, {"Calc", "\xCC\xEE\xF1\xEA\xE2\xE0 'x'"}}),
    };
    return rows;
}

const std::vector<velmora::SystemFormats>& formats() {
    // The defaults and a month-first, slash-separated, dot-decimal format, so that each input is
    // parsed under both.
    static const std::vector<velmora::SystemFormats> all = {
        {}, {.shortDateFormat = "M/d/yyyy", .dateSeparator = '/', .decimalSeparator = '.'}};
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = velmora::fuzz::bytesOf(data, size);
    for (const velmora::SystemFormats& f : formats()) {
        // The error is caught inside the loop, so an input one format rejects is still tried with
        // the other.
        try {
            const auto filter = velmora::FilterExpr::parse(text, callFields(), f, 2026);
            // Only whether matching crashes or reads past the record matters; the result is
            // discarded.
            for (const Record& r : records()) filter.matches(r.data());
        } catch (const velmora::Error&) {
        }
    }
    return 0;
}
