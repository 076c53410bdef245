#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "commands/app_state.h"
#include "commands/call_database.h"
#include "dbase/table.h"
#include "support/recording_view.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace velmora::test {

// Offsets 0-7 date, 9-13 time, 15-19 extension, 21-31 dialled number.
inline constexpr const char* kCallTemplate =
    "0\n8\n1\n1\n/DD/MM/YY\n"
    "9\n5\n2\n0\n:HH:NN\n"
    "15\n5\n4\n0\n"
    "21\n11\n5\n0\n";

/// A log of `count` calls through kCallTemplate, extensions 10000, 10001, ...; each record
/// is 33 bytes and its CR LF while the extensions have five digits.
inline std::string callLog(int count, int firstExtension = 10000) {
    std::string log;
    for (int i = 0; i < count; ++i) {
        log += "15/03/03 10:05 " + std::to_string(firstExtension + i) + "  89161234567\r\n";
    }
    return log;
}

/// An installation folder with the template kCallTemplate in ATC/a.atc, a table path in
/// Bases/, scripted prompts and a recording view around "Создать...", "Открыть..." and
/// "Закрыть...".
class CallDatabaseTest : public ::testing::Test {
protected:
    CallDatabaseTest() {
        state.installFolder = InstallFolder(dir.path());
        state.installFolder.createAll();
        templatePath = dir.write("ATC/a.atc", kCallTemplate);
        tablePath = dir.file("Bases/calls.dbf");
    }

    std::string log(std::string_view bytes) { return dir.write("Logs/a.log", bytes); }

    // Scripts the file choices of "Создать..." and, when the table exists, the answer to
    // the overwrite question that follows the table choice.
    void chooseFiles(const std::string& logPath, Answer overwrite = Answer::Yes) {
        scriptCreate(prompts, logPath, overwrite);
    }
    void scriptCreate(ScriptedPrompts& p, const std::string& logPath,
                      Answer overwrite = Answer::Yes) {
        p.expectSaveFile(tablePath);
        if (std::filesystem::exists(tablePath))
            p.expectMessage("Перезаписать таблицу " + tablePath + "?", "Существующая таблица",
                            overwrite);
        p.expectOpenFile(templatePath).expectOpenFile(logPath);
    }

    // Every row's (date, time, extension, line) texts as the table stores them.
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        const Table& table = state.callTable.table();
        for (std::size_t r = 0; r < table.rowCount(); ++r) {
            std::string row;
            for (int f : {0, 1, 3, 4}) row += std::string(table.view(table.recordAt(r), f)) + "|";
            out.push_back(row);
        }
        return out;
    }

    TempDir dir;
    ScriptedPrompts prompts;
    RecordingView view;
    AppState state;
    std::string templatePath;
    std::string tablePath;
};

}  // namespace velmora::test
