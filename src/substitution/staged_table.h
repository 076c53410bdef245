#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dbase/field_def.h"
#include "dbase/index_def.h"
#include "platform/date_time.h"
#include "platform/system_formats.h"

namespace velmora {

class Table;

/// Creates a table with these fields and tags in a folder of its own beside `path`, lets
/// `fill` write its rows, and only when that is done puts it in place of the table at `path`
/// (each file written whole, synced and renamed over the old one; the old index is removed
/// before the new table arrives, so no table ever points at an index of other rows). When
/// anything fails before that, the old table and its index stay exactly as they were; the
/// error is rethrown. Tables open on `path` keep showing the old rows until reopened. The
/// headers carry the date `today` gives.
void replaceTable(const std::string& path, const std::vector<FieldDef>& fields,
                  const std::vector<IndexDef>& indexes, const std::function<void(Table&)>& fill,
                  const TodayFn& today, const SystemFormats& formats = {});

}  // namespace velmora
