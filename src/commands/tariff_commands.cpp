/*
 * Runs the tariff commands. Pricing reopens the call table writable, settles its journal and
 * prices it, then returns it to read-only through showAgainReadOnly on success and failure alike.
 * The code viewer makes the phone code table read-only while its window is open. The local cost
 * and prefix setters reuse the dialog logic and save routine of the GUI. Progress starts at 0 and
 * is reset to 0 after pricing, whether it succeeds or fails.
 */
#include "commands/tariff_commands.h"

#include "commands/call_database.h"
#include "dbase/table.h"
#include "import/update_journal.h"
#include "tariff/local_cost_dialog.h"
#include "tariff/prefix_list.h"
#include "tariff/pricing.h"

namespace velmora {
namespace {

// Opens the call table again read-only, with its filter, and shows it. A table that cannot
// be opened again closes the database, so the window never shows a table that is gone.
void showAgainReadOnly(AppState& state, Prompts& prompts, MainView& view) {
    Table& table = state.callTable.table();
    // An error from opening is shown rather than thrown, so the check below decides what happens
    // next.
    try {
        if (table.isOpen()) {
            table.reopen(OpenMode::ReadOnly);
        } else {
            table.open(state.callTable.path(), OpenMode::ReadOnly);
        }
    } catch (const Error& e) {
        prompts.showError(e.what());
    }
    // A table still writable also closes the database, not only one that could not be opened.
    if (!table.isOpen() || !table.isReadOnly()) {
        closeDatabase(state, view);
        return;
    }
    view.showCallTable();
}

}  // namespace

PricingResult priceCalls(AppState& state, Prompts& prompts, MainView& view) {
    // Checked before the progress bar or any reopen, so a closed database leaves everything
    // unchanged.
    if (!state.callTable.isOpen()) throw Error("База телефонных звонков не открыта");
    const ReferenceData& reference = state.reference;
    // The tariff is built from the reference data before the call table is reopened for writing.
    const Tariff tariff(reference.prefixes(), reference.phoneCodes(), reference.localCallCost(),
                        state.formats, state.timeSeparator);
    prompts.setProgress(0);
    PricingResult result;
    try {
        // Reopening keeps the table's filter, so the run walks the rows the grid shows. An
        // interrupted update's rows are settled first, as any open for writing does.
        state.callTable.table().reopen(OpenMode::Writable);
        settleJournal(state.callTable.table());
        result = priceTable(state.callTable.table(), tariff,
                            [&](int percent) { prompts.setProgress(percent); });
    } catch (...) {
        // On any failure the table goes back to read-only and is shown before the rethrow; prices
        // written before the failure stay in the table.
        showAgainReadOnly(state, prompts, view);
        prompts.setProgress(0);
        throw;
    }
    showAgainReadOnly(state, prompts, view);
    prompts.setProgress(0);
    // The message about unreadable durations comes only after the table is shown again.
    if (const auto message = unreadableDurationsMessage(result)) {
        prompts.message(*message, std::string(kPricingCaption));
    }
    return result;
}

void viewPhoneCodes(AppState& state, Windows& windows) {
    Table& codes = state.reference.codes();
    // Only a table open for writing is switched; a closed or read-only table is left as it is.
    const bool writable = codes.isOpen() && !codes.isReadOnly();
    if (writable) codes.reopen(OpenMode::ReadOnly);
    try {
        windows.codeViewer(readPhoneCodes(codes));
    } catch (...) {
        // The writable mode is restored before the error passes on.
        if (writable) codes.reopen(OpenMode::Writable);
        throw;
    }
    if (writable) codes.reopen(OpenMode::Writable);
}

void editLocalCallCost(AppState& state, Windows& windows) {
    // An empty result means the dialog was cancelled, and the cost stays.
    if (const std::optional<double> cost = windows.localCostDialog(
            state.reference.localCallCost(), state.formats.decimalSeparator)) {
        state.reference.setLocalCallCost(*cost);
    }
}

bool setLocalCallCost(AppState& state, const std::string& text, Prompts& prompts) {
    LocalCostDialog dialog(state.reference.localCallCost(), state.formats.decimalSeparator,
                           prompts);
    dialog.setText(text);
    // ok() reads the text as the dialog's OK does and shows any message itself; cost() stays empty
    // when the text was refused.
    dialog.ok();
    if (!dialog.cost()) return false;
    state.reference.setLocalCallCost(*dialog.cost());
    return true;
}

bool setPrefixList(AppState& state, std::string_view list, Prompts& prompts) {
    std::vector<std::string> lines;
    // Only each parsed prefix's code is kept, and parsePrefixList decides what counts as a prefix.
    for (CCodes& prefix : parsePrefixList(list)) lines.push_back(std::move(prefix.code));
    return savePrefixes(state.reference, lines, prompts);
}

}  // namespace velmora
