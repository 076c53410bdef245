#pragma once

// An open call database of a few calls for the filter commands, with scripted prompts and
// windows, a recording main view and a pause that is counted instead of waited.

#include <string>
#include <vector>

#include "commands/app_state.h"
#include "commands/apply_filter.h"
#include "commands/filter_bar.h"
#include "commands/filter_dialogs.h"
#include "support/call_table_fixture.h"
#include "support/fixed_today.h"
#include "support/recording_view.h"
#include "support/scripted_prompts.h"
#include "support/scripted_windows.h"
#include "support/temp_dir.h"
#include "tariff/reference_paths.h"

namespace velmora::test {

/// Calls 1 to 6: Saturday 1, Sunday 2, Monday 3, Tuesday 4 and Saturday 8 March 2003, and
/// one without a date. In_Num 101, 102, 103, 101, 102, 101.
inline std::vector<TestCall> filterRigCalls() {
    return {
        {Date{2003, 3, 1},
         {{"Time", "9:00:00"},
          {"In_Num", "101"},
          {"Ext_Line", "1"},
          {"Phone_Num", "84951234567"},
          {"Cost", "15"}}},
        {Date{2003, 3, 2},
         {{"Time", "10:30:00"},
          {"In_Num", "102"},
          {"Ext_Line", "2"},
          {"Phone_Num", "84997654321"},
          {"Cost", "100"}}},
        {Date{2003, 3, 3},
         {{"Time", "14:00:00"},
          {"Dlit", "1:00:00"},
          {"In_Num", "103"},
          {"Ext_Line", "1"},
          {"Phone_Num", "1234567"},
          {"Cost", "2"}}},
        {Date{2003, 3, 4},
         {{"Time", "18:15:00"},
          {"Dlit", "0:05:07"},
          {"In_Num", "101"},
          {"Ext_Line", "3"},
          {"Phone_Num", "84957654321"},
          {"Cost", "9"}}},
        {Date{2003, 3, 8}, {{"In_Num", "102"}, {"Phone_Num", "2345678"}}},
        {std::nullopt, {{"In_Num", "101"}, {"Phone_Num", "84950000000"}}},
    };
}

struct FilterRig {
    FilterRig() {
        state.installFolder = InstallFolder(dir.path());
        state.installFolder.createAll();
        state.reference.setPaths(ReferencePaths::under(state.installFolder));
        const std::string path = dir.file("Bases/calls.dbf");
        createCallTable(state.callTable.table(), path, filterRigCalls());
        state.callTable.close();
        state.callTable.openForReading(path);
        showFilterBar(state, view);
    }

    /// Picks item `item` of list `list` as the person does (ComboBox<list + 1>).
    void pick(int list, int item) {
        pickFilterListItem(state, view, prompts, windows, list, item, wait);
    }
    /// Settles an outcome as a dialog's event does; true when the dialog closes.
    bool settle(const DialogOutcome& outcome) {
        return settleFilterDialog(state, view, prompts, outcome, wait);
    }
    /// The records (from 1) the grid shows.
    std::vector<std::uint32_t> shown() const {
        const Table& table = state.callTable.table();
        std::vector<std::uint32_t> records;
        for (std::size_t r = 0; r < table.rowCount(); ++r) records.push_back(table.recordAt(r));
        return records;
    }

    TempDir dir;
    AppState state;
    RecordingView view;
    ScriptedPrompts prompts;
    ScriptedWindows windows;
    int waits = 0;
    FilterWait wait = [this] { ++waits; };
};

}  // namespace velmora::test
