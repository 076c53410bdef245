#pragma once

#include "commands/app_state.h"
#include "commands/windows.h"
#include "platform/date_time.h"
#include "platform/prompts.h"

namespace velmora {

/// "Сгенерировать отчет...": counts the calls the filter shows and adds up their costs
/// ("Всего N записей", "Итого ..."), and opens the print preview of the report over them,
/// its page header stamped with `date` and `time`. The switchable columns follow the binding
/// slots. The call table is only read: it stays read-only throughout.
void previewReport(AppState& state, Windows& windows, const Date& date, const Time& time);

/// The file-save choice of "Импорт в CSV...": the CSV_Files folder, "Default" proposed, the
/// overwrite question.
FileChoice csvFileChoice(const AppState& state);

/// "Импорт в CSV...": the person chooses a file; the calls the filter shows are written to
/// it (see exportCsv), the progress bar running from 0 and back at 0 at the end. A file that
/// cannot be created or written is said in a message; a cut file is never left behind.
/// Returns whether the file was written.
bool exportCallsToCsv(AppState& state, Prompts& prompts);

}  // namespace velmora
