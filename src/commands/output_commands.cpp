/*
 * Runs the two output commands over the call table. The report preview builds totals, report lines
 * and labels from the table and the shared formats, then hands them to the windows. The CSV export
 * asks for a file, writes the table with progress reports, and turns a failed result into a
 * message. The progress bar is reset to 0 on every path.
 */
#include "commands/output_commands.h"

#include "output/call_report.h"
#include "output/csv_export.h"

namespace velmora {

void previewReport(AppState& state, Windows& windows, const Date& date, const Time& time) {
    const Table& table = state.callTable.table();
    const char separator = state.formats.decimalSeparator;
    // The decimal separator from the system formats is used both to add up the costs and to format
    // the total in its label.
    const ReportTotals totals = reportTotals(table, separator);
    const CallReportLines lines(table, state.bindings);
    const ReportLabels labels{countLabel(totals.count), totalLabel(totals.total, separator),
                              reportStamp(date, time, state.formats, state.timeSeparator)};
    windows.reportPreview(lines, labels);
}

FileChoice csvFileChoice(const AppState& state) {
    FileChoice choice;
    choice.title = "Импортирование в CSV";
    // Without an installation the initial folder stays unset.
    if (state.installed) choice.initialDir = state.installFolder.path(Subfolder::CsvFiles);
    choice.filter = "CSV файл (.csv)|*.csv";
    choice.defaultExt = "csv";
    choice.fileName = "Default";
    choice.overwritePrompt = true;
    return choice;
}

bool exportCallsToCsv(AppState& state, Prompts& prompts) {
    const std::optional<std::string> path = prompts.chooseSaveFile(csvFileChoice(state));
    if (!path) return false;
    CsvResult result;
    // Progress starts at 0 and is put back to 0 both after the write and before a thrown error is
    // rethrown.
    prompts.setProgress(0);
    try {
        result = exportCsv(state.callTable.table(), *path,
                           [&](int percent) { prompts.setProgress(percent); });
    } catch (...) {
        prompts.setProgress(0);
        throw;
    }
    prompts.setProgress(0);
    // A message means the write did not succeed: it is shown and false is returned, so true means
    // exportCsv reported nothing.
    if (const std::optional<CsvMessage> message = csvExportMessage(result, *path)) {
        prompts.message(message->text, message->caption);
        return false;
    }
    return true;
}

}  // namespace velmora
