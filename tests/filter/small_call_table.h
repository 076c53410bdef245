#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "dbase/table.h"
#include "filter/filter_state.h"
#include "platform/date_time.h"

namespace velmora::test {

/// One call of a small call table: the date and the texts of columns 1 to 11 (cp1251).
struct SmallCall {
    std::optional<Date> date;
    std::array<std::string, kFilterColumns> texts{};
};

/// A call with a date and some columns set, the others blank.
SmallCall call(std::optional<Date> date, std::initializer_list<std::pair<int, std::string>> texts);

/// Creates a table with the call table's stored columns (Date a date, the rest texts of 20)
/// holding `calls`, and leaves it open read-only.
void createSmallCallTable(Table& table, const std::string& path,
                          const std::vector<SmallCall>& calls);

/// The field list of such a table.
std::vector<FieldDef> smallCallFields();

/// The records (from 1) of the visible rows.
std::vector<std::uint32_t> shownRecords(const Table& table);

}  // namespace velmora::test
