#include "commands/summary_commands.h"

#include "commands/filter_bar.h"
#include "commands/filter_dialogs.h"
#include "commands/output_commands.h"
#include "filter/list_filter_model.h"
#include "output/summary_csv.h"
#include "output/summary_model.h"

namespace velmora {

CallSummary summarizeVisibleCalls(const AppState& state, OutputColumn column) {
    return summarizeCalls(state.callTable.table(), column, &state.bindings,
                          state.formats.decimalSeparator);
}

void drillDownToGroup(AppState& state, MainView& view, Prompts& prompts, OutputColumn column,
                      const std::vector<std::string>& keys) {
    // The filter bar's lists are numbered as the call table's fields, as the output columns.
    const int list = static_cast<int>(column);
    const std::optional<int> item = FilterBarModel::listDialogItem(list);
    if (!item || keys.empty()) return;
    if (!state.filterBar.isShown()) showFilterBar(state, view);
    // As the person would: the list's item first, then the list dialog's OK on the group's
    // stored texts. The keys are stored texts already, so a bound column needs no lookup.
    state.filterBar.pick(list, *item);
    state.filter.Cur_Column = list;
    settleFilterDialog(state, view, prompts,
                       DialogOutcome::closeWith(listFilterChange(list, keys, true)));
}

FileChoice summaryCsvFileChoice(const AppState& state) {
    FileChoice choice = csvFileChoice(state);
    choice.title = "Экспорт сводки в CSV";
    choice.fileName = "Summary";
    return choice;
}

bool exportSummaryToCsv(const AppState& state, Prompts& prompts,
                        const std::vector<SummaryLine>& lines) {
    const std::optional<std::string> path = prompts.chooseSaveFile(summaryCsvFileChoice(state));
    if (!path) return false;
    const CsvResult result = writeSummaryCsv(lines, *path, state.callTable.path());
    if (const std::optional<CsvMessage> message = csvExportMessage(result, *path)) {
        prompts.message(message->text, message->caption);
        return false;
    }
    return true;
}

void showSummary(AppState& state, MainView& view, Prompts& prompts, Windows& windows) {
    SummaryActions actions;
    actions.summarize = [&](OutputColumn column) { return summarizeVisibleCalls(state, column); };
    actions.drillDown = [&](OutputColumn column, const std::vector<std::string>& keys) {
        drillDownToGroup(state, view, prompts, column, keys);
    };
    actions.exportCsv = [&](const std::vector<SummaryLine>& lines) {
        exportSummaryToCsv(state, prompts, lines);
    };
    SummaryModel model(std::move(actions), state.formats, state.timeSeparator);
    windows.summaryWindow(model);
}

}  // namespace velmora
