#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/install_folder.h"
#include "platform/numbers.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "templates/wizard_model.h"

namespace velmora::test {

/// A wizard model over a fresh installation folder with scripted prompts, and the steps a
/// user takes with it.
struct WizardRig {
    explicit WizardRig(WizardMode mode = WizardMode::NewTemplate)
        : folder(dir.path()), model(mode, prompts, folder) {
        folder.createAll();
    }

    WizardView view() const { return model.view(); }

    /// Chooses a sample log with these bytes.
    void loadSample(std::string_view log) {
        prompts.expectOpenFile(dir.write("Logs/sample.txt", log));
        model.load();
    }
    /// Chooses a template file with these bytes; returns its path.
    std::string loadTemplate(std::string_view bytes) {
        const std::string path = dir.write("ATC/opened.atc", bytes);
        prompts.expectOpenFile(path);
        model.load();
        return path;
    }
    /// Types a length into Edit2 and presses Enter.
    void typeLength(int length) {
        model.editLength(intToText(length));
        model.confirmLength();
    }
    /// Marks the column up to `end`, chooses a kind that needs nothing more and goes on.
    void column(int end, ItemKind kind) {
        model.markColumnEnd(end);
        model.chooseKind(static_cast<int>(kind));
        model.next();
    }
    /// Fills the parameter inputs and presses "Добавить"; no value keeps Edit7 as it is.
    void addParam(ParamKind kind, std::string offset, std::string marker,
                  std::optional<std::string> value, int target) {
        model.chooseParamKind(static_cast<int>(kind));
        model.editOffsetText(std::move(offset));
        model.editMarkerText(std::move(marker));
        if (value) model.editValueText(std::move(*value));
        model.chooseTarget(target);
        model.addParam();
    }
    /// Marks the next piece of a custom format up to `end` and names it.
    void piece(int end, int element, std::string_view expectedCaption) {
        model.markPieceEnd(end);
        EXPECT_TRUE(view().elementEnabled) << end;
        model.chooseElement(element);
        EXPECT_EQ(view().pieceCaption, expectedCaption) << end;
        model.acceptPiece();
    }
    /// Presses "Готово" and picks ATC/`name`; returns what was written there.
    std::string save(std::string_view name) {
        const std::string path = folder.path(Subfolder::Atc, name);
        prompts.expectSaveFile(path);
        model.next();
        EXPECT_EQ(model.outcome(), WizardOutcome::Saved);
        return dir.read(std::string("ATC/") + std::string(name));
    }

    TempDir dir;
    InstallFolder folder;
    ScriptedPrompts prompts;
    WizardModel model;
};

}  // namespace velmora::test
