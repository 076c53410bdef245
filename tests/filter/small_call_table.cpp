/*
 * Builds the small dBase call tables the filter tests run against. call() gathers one row, and
 * smallCallFields() lays out a date field followed by one 20-character text field for each further
 * filter column. createSmallCallTable() creates and fills the table, then reopens it read-only.
 * shownRecords() lists the record numbers of the rows the table currently shows.
 */
#include "small_call_table.h"

namespace velmora::test {

SmallCall call(std::optional<Date> date, std::initializer_list<std::pair<int, std::string>> texts) {
    SmallCall c;
    c.date = date;
    // Columns not given stay empty strings. Slot 0 belongs to the date and is never written to the
    // table.
    for (const auto& [column, text] : texts) c.texts[static_cast<std::size_t>(column)] = text;
    return c;
}

std::vector<FieldDef> smallCallFields() {
    std::vector<FieldDef> fields = {FieldDef::date("Date")};
    // The loop starts at 1 because field 0 is the date field.
    for (int c = 1; c < kFilterColumns; ++c) {
        fields.push_back(FieldDef::character(std::string(filterColumnName(c)), 20));
    }
    return fields;
}

void createSmallCallTable(Table& table, const std::string& path,
                          const std::vector<SmallCall>& calls) {
    table.create(path, smallCallFields());
    for (const SmallCall& c : calls) {
        // Each call is its own append, set and post, so records are numbered in the order of
        // `calls`.
        table.append();
        table.setDate(0, c.date);
        for (int f = 1; f < kFilterColumns; ++f) {
            table.setText(f, c.texts[static_cast<std::size_t>(f)]);
        }
        table.post();
    }
    // The table is reopened read-only after writing, so tests only filter and read it.
    table.reopen(OpenMode::ReadOnly);
}

std::vector<std::uint32_t> shownRecords(const Table& table) {
    std::vector<std::uint32_t> records;
    // rows() yields only the visible records, so the result reflects whatever filter is set on the
    // table.
    for (const std::uint32_t r : table.rows()) records.push_back(r);
    return records;
}

}  // namespace velmora::test
