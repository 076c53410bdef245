#pragma once

#include <string>
#include <vector>

#include "commands/app_state.h"
#include "commands/main_view.h"
#include "commands/windows.h"
#include "output/call_summary.h"
#include "platform/prompts.h"

namespace velmora {

/// The calls the filter shows grouped by `column`, by the bound slot's names where the
/// column is bound.
CallSummary summarizeVisibleCalls(const AppState& state, OutputColumn column);

/// Shows exactly the calls whose `column` holds one of `keys` (cp1251) in the main window: the
/// column's list on the filter bar goes to its list item and takes the list filter the list
/// dialog's OK would set for these values; the bar is shown first when it is hidden. An
/// expression the engine refuses throws EngineError and leaves the filter as it was.
void drillDownToGroup(AppState& state, MainView& view, Prompts& prompts, OutputColumn column,
                      const std::vector<std::string>& keys);

/// The file-save choice of the summary's "Экспорт в CSV...": the CSV_Files folder, "Summary"
/// proposed, the overwrite question.
FileChoice summaryCsvFileChoice(const AppState& state);

/// "Экспорт в CSV..." of the summary: the person chooses a file and the lines are written to
/// it (see writeSummaryCsv); a file that cannot be created or written is said in a message.
/// Returns whether the file was written.
bool exportSummaryToCsv(const AppState& state, Prompts& prompts,
                        const std::vector<SummaryLine>& lines);

/// "Сводка...": opens the summary window over the calls the filter shows. Its double click
/// drills down through the filter bar (drillDownToGroup) and its export writes a CSV file.
/// The call table is only read.
void showSummary(AppState& state, MainView& view, Prompts& prompts, Windows& windows);

}  // namespace velmora
