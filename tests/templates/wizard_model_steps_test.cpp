// The wizard model's sample, columns and steps: loading, marking, kinds, "Далее...",
// "Назад...", saving and cancelling.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/error.h"
#include "templates/template_file.h"
#include "templates/wizard_model.h"
#include "templates/wizard_rig.h"

namespace velmora {
namespace {

using test::WizardRig;

// Turns a kind into the integer index that chooseKind takes and that WizardView::kind reports, so
// cases can be written with the enum and compared with the view.
constexpr int code(ItemKind k) { return static_cast<int>(k); }

// True when the rig's ATC subfolder holds no entries; the cancel and save-dialog tests use it to
// show that no template file was written.
bool atcEmpty(const WizardRig& w) {
    return std::filesystem::is_empty(w.folder.path(Subfolder::Atc));
}

// Both modes start with nothing loaded. Only the load caption and whether the sample area is
// enabled differ between them, and a kind of -1 means that no kind is selected yet.
TEST(WizardModelSteps, OpensEmptyInEitherMode) {
    struct Case {
        WizardMode mode;
        const char* loadCaption;
        bool sampleEnabled;
    };
    const Case cases[] = {{WizardMode::NewTemplate, "Загрузить пример лога...", true},
                          {WizardMode::EditTemplate, "Загрузить файл шаблона...", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loadCaption);
        WizardRig w(c.mode);
        const WizardView v = w.view();
        EXPECT_EQ(w.model.mode(), c.mode);
        EXPECT_EQ(v.loadCaption, c.loadCaption);
        EXPECT_TRUE(v.loadEnabled);
        EXPECT_EQ(v.sampleEnabled, c.sampleEnabled);
        EXPECT_EQ(v.kind, -1);
        EXPECT_FALSE(v.kindEnabled);
        EXPECT_FALSE(v.lengthEnabled);
        EXPECT_EQ(v.nextCaption, "Далее...");
        EXPECT_FALSE(v.nextEnabled);
        EXPECT_FALSE(v.backEnabled);
        EXPECT_FALSE(v.mandatoryVisible);
        EXPECT_FALSE(v.paramsVisible);
        EXPECT_FALSE(v.formatVisible);
        EXPECT_TRUE(v.patternVisible);
        EXPECT_EQ(v.pattern, "");
        EXPECT_EQ(v.outcome, WizardOutcome::Open);
    }
}

// The window cannot send an event of a control that is disabled or hidden; the model ignores
// one all the same, so no sequence of calls reaches a state the window could not.
TEST(WizardModelSteps, EventsOfControlsThatAreOffDoNothing) {
    // Each case names one control and performs the event that control would send; the name feeds
    // SCOPED_TRACE, so a failure shows which event changed the view.
    struct Case {
        const char* name;
        std::function<void(WizardModel&)> event;
    };
    const Case onEmpty[] = {
        {"Далее...", [](WizardModel& m) { m.next(); }},
        {"Назад...", [](WizardModel& m) { m.back(); }},
        {"kind", [](WizardModel& m) { m.chooseKind(4); }},
        {"mark", [](WizardModel& m) { m.markColumnEnd(3); }},
        {"length",
         [](WizardModel& m) {
             // Both the edit and the confirm are sent, so the case also covers the step that
             // applies a typed length.
             m.editLength("3");
             m.confirmLength();
         }},
        {"mandatory", [](WizardModel& m) { m.setMandatory(true); }},
        {"format", [](WizardModel& m) { m.chooseFormat(0); }},
        {"piece", [](WizardModel& m) { m.markPieceEnd(1); }},
        {"element", [](WizardModel& m) { m.chooseElement(0); }},
        {"accept piece", [](WizardModel& m) { m.acceptPiece(); }},
        {"restart format", [](WizardModel& m) { m.restartFormat(); }},
        {"parameter kind", [](WizardModel& m) { m.chooseParamKind(0); }},
        {"target", [](WizardModel& m) { m.chooseTarget(0); }},
        {"parameter texts",
         [](WizardModel& m) {
             // All three parameter texts are typed in one case, and none of them may alter the
             // empty wizard.
             m.editOffsetText("1");
             m.editMarkerText("I");
             m.editValueText("IN");
         }},
        {"Добавить", [](WizardModel& m) { m.addParam(); }},
        {"Удалить", [](WizardModel& m) { m.deleteParam(); }},
        {"parameter row", [](WizardModel& m) { m.selectParam(0); }},
    };
    // Every event is tried on a fresh rig in both modes, so one case cannot leave state that hides
    // another's effect. Comparing whole views catches a change to any field, and the empty item
    // list shows that nothing was stored behind the view.
    for (WizardMode mode : {WizardMode::NewTemplate, WizardMode::EditTemplate}) {
        for (const Case& c : onEmpty) {
            SCOPED_TRACE(c.name);
            WizardRig w(mode);
            const WizardView before = w.view();
            c.event(w.model);
            EXPECT_EQ(w.view(), before);
            EXPECT_TRUE(w.model.workingTemplate().items.empty());
        }
    }

    // A sample loaded, the column not marked yet: no kind, no step.
    const Case onUnmarked[] = {
        {"Далее...", [](WizardModel& m) { m.next(); }},
        {"Назад...", [](WizardModel& m) { m.back(); }},
        {"kind", [](WizardModel& m) { m.chooseKind(4); }},
        {"load again", [](WizardModel& m) { m.load(); }},
    };
    // "load again" must do nothing here because a loaded sample turns the load button off, as the
    // refused-sample test checks through loadEnabled.
    for (const Case& c : onUnmarked) {
        SCOPED_TRACE(c.name);
        WizardRig w;
        // The sample line has six characters before CR LF, but no column is marked, so the kind
        // list and the steps stay off.
        w.loadSample("abcdef\r\n");
        const WizardView before = w.view();
        c.event(w.model);
        EXPECT_EQ(w.view(), before);
    }
}

// Each kind is chosen for a four-character column of a fresh sample, and the view must show
// exactly the areas that kind needs. Next is on at once only for kinds that need nothing more; the
// date, time and duration kinds wait for a format, and the dialled number waits for a parameter.
TEST(WizardModelSteps, ChoosingAKindShowsWhatItNeeds) {
    struct Case {
        ItemKind kind;
        bool mandatoryVisible;
        bool mandatory;
        const char* formatCaption;  // nullptr: no format area
        bool paramsVisible;
        bool nextEnabled;
    };
    // Date and time each have their own format caption; the duration rows below use the time
    // caption.
    const char* date = "Укажите формат даты";
    const char* time = "Укажите формат времени";
    // The fields are, in order: mandatory box visible, its initial tick, format caption, parameter
    // group visible, and Next enabled. Only Skip hides the mandatory box, and only Date, Time and
    // DialledNumber start ticked.
    const Case cases[] = {
        {ItemKind::Skip, false, false, nullptr, false, true},
        {ItemKind::Date, true, true, date, false, false},
        {ItemKind::Time, true, true, time, false, false},
        {ItemKind::Duration, true, false, time, false, false},
        {ItemKind::In_Num, true, false, nullptr, false, true},
        {ItemKind::Ext_Line, true, false, nullptr, false, true},
        {ItemKind::DialledNumber, true, true, nullptr, true, false},
        {ItemKind::Bill_Code, true, false, nullptr, false, true},
        {ItemKind::Dir, true, false, nullptr, false, true},
        {ItemKind::Cost, true, false, nullptr, false, true},
        {ItemKind::Place, true, false, nullptr, false, true},
        {ItemKind::Prop_1, true, false, nullptr, false, true},
        {ItemKind::Prop_2, true, false, nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(code(c.kind));
        WizardRig w;
        w.loadSample("abcdefghij\r\n");
        // The click at 4 closes a column running from 0, so its length is 4 and the kind list
        // turns on.
        w.model.markColumnEnd(4);
        w.model.chooseKind(code(c.kind));
        const WizardView v = w.view();
        EXPECT_EQ(v.kind, code(c.kind));
        EXPECT_EQ(v.mandatoryVisible, c.mandatoryVisible);
        EXPECT_EQ(v.mandatory, c.mandatory);
        EXPECT_EQ(v.formatVisible, c.formatCaption != nullptr);
        if (c.formatCaption) {
            EXPECT_EQ(v.formatCaption, c.formatCaption);
            // Every format list holds four entries, and none is selected yet (-1), so the
            // fragment, element and piece controls stay off until a format is picked.
            EXPECT_EQ(v.formats.size(), 4u);
            EXPECT_EQ(v.format, -1);
            EXPECT_FALSE(v.fragmentEnabled);
            EXPECT_FALSE(v.elementEnabled);
            EXPECT_FALSE(v.pieceEnabled);
        }
        EXPECT_EQ(v.paramsVisible, c.paramsVisible);
        EXPECT_EQ(v.nextEnabled, c.nextEnabled);
    }
}

// A refused sample file shows one message box and leaves the view identical to a fresh one. The
// four-byte file is reported as empty, and each line-end fault is reported as a bad format.
TEST(WizardModelSteps, RefusedSampleLeavesTheWizardEmpty) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* text;
        const char* caption;
    };
    // Every line-end fault shares this text; the cases differ only in the caption expected with
    // it.
    const char* bad = "Не правильный формат лог-файла!";
    const Case cases[] = {
        {"4 bytes", "ab\r\n", "Выбранный файл пуст!", "Сообщение"},
        {"no line end", "abcdefgh", bad, "Ошибка2"},
        {"lone LF", "abcd\nefgh\n", bad, "Ошибка4"},
        {"LF at the end", "abcde\n", bad, "Ошибка"},
        {"CR at the end", "abcde\r", bad, "Ошибка4"},
        {"CR then text", "abcd\refgh", bad, "Ошибка4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WizardRig w;
        const WizardView empty = w.view();
        // The open prompt is scripted to return the file just written, and then a message with
        // exactly this text and caption is expected.
        w.prompts.expectOpenFile(w.dir.write("Logs/refused.txt", c.bytes))
            .expectMessage(c.text, c.caption);
        w.model.load();
        EXPECT_EQ(w.view(), empty);
        // After a refusal a well-formed sample still loads. Its first line without the line end
        // becomes the sample, and the load button then turns off.
        w.loadSample("abcd\n\r");  // the load button still works; LF CR is a line end too
        EXPECT_EQ(w.view().sample, "abcd");
        EXPECT_FALSE(w.view().loadEnabled);
    }
}

// A missing log, a missing template and an empty template file each show one message and leave the
// view untouched. A cancelled open dialog afterwards changes nothing either.
TEST(WizardModelSteps, RefusedFilesLeaveTheWizardAsItWas) {
    struct Case {
        const char* name;
        WizardMode mode;
        std::optional<std::string> bytes;  // none: the file does not exist
        const char* text;
        const char* caption;
    };
    const Case cases[] = {
        {"missing log", WizardMode::NewTemplate, std::nullopt, "Невозможно открыть файл!",
         "Ошибка"},
        {"missing template", WizardMode::EditTemplate, std::nullopt, "Невозможно открыть файл!",
         "Ошибка"},
        {"empty template", WizardMode::EditTemplate, "", "Файл шаблона пуст!", "Сообщение"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WizardRig w(c.mode);
        const WizardView empty = w.view();
        // Cases with bytes write the file into the ATC subfolder, while the missing cases get a
        // path under Logs that is never written.
        const std::string path =
            c.bytes ? w.dir.write("ATC/file.atc", *c.bytes) : w.dir.file("Logs/missing");
        w.prompts.expectOpenFile(path).expectMessage(c.text, c.caption);
        w.model.load();
        EXPECT_EQ(w.view(), empty);

        w.prompts.expectOpenFile(std::nullopt);  // cancelled: nothing happens
        w.model.load();
        EXPECT_EQ(w.view(), empty);
    }

    // A folder picked as the log cannot be opened. The load button stays enabled, so another file
    // can still be chosen.
    WizardRig folderAsLog;
    folderAsLog.prompts.expectOpenFile(folderAsLog.folder.path(Subfolder::Logs))
        .expectMessage("Невозможно открыть файл!", "Ошибка");
    folderAsLog.model.load();
    EXPECT_TRUE(folderAsLog.view().loadEnabled);
}

// A template text that does not read ends the load with an error for the error box, and the
// wizard stays empty.
TEST(WizardModelSteps, BadTemplateThrowsAndChangesNothing) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* errorPart;
    };
    // Each case gives the bytes of a template file and part of the error text they must produce.
    // The check is a substring search, so the rest of the message may change without breaking the
    // test.
    const Case cases[] = {
        {"CR LF line ends", "0\r\n5\r\n4\r\n0\r\n", "недопустимое целое число"},
        {"a column past any log line", "0\n70000\n4\n0\n", "заходят дальше"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WizardRig w(WizardMode::EditTemplate);
        const WizardView empty = w.view();
        w.prompts.expectOpenFile(w.dir.write("ATC/bad.atc", c.bytes));
        // The error must leave load as an exception; reaching ADD_FAILURE means that load returned
        // normally. After the catch, the view and the working template must still be empty, so a
        // failed read leaves no partial items behind.
        try {
            w.model.load();
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.errorPart), std::string::npos) << e.what();
        }
        EXPECT_EQ(w.view(), empty);
        EXPECT_TRUE(w.model.workingTemplate().items.empty());
    }
}

// One sample is walked through the marking rules in order, and each step relies on the state the
// previous one left.
TEST(WizardModelSteps, MarkingRules) {
    WizardRig w;
    w.loadSample("abcdefghij\r\n");
    w.model.markColumnEnd(4);
    EXPECT_EQ(w.view().length, "4");
    w.model.chooseKind(code(ItemKind::In_Num));
    EXPECT_TRUE(w.view().nextEnabled);
    // Storing the first column makes the next one start at offset 4.
    w.model.next();

    // A length of 0 confirmed opens the kind list, but an empty column is not stored.
    w.typeLength(0);
    // A confirmed length of 0 turns the kind list on, but Next stays off even after a kind is
    // chosen.
    EXPECT_TRUE(w.view().kindEnabled);
    w.model.chooseKind(code(ItemKind::In_Num));
    EXPECT_FALSE(w.view().nextEnabled);

    // A click on or before the column's start collapses the selection only.
    w.typeLength(2);
    // The typed length selects two characters from the column start at 4.
    EXPECT_EQ(w.view().sampleSelection, (TextSelection{4, 2}));
    // A click exactly at the start (4) shrinks the selection to zero width, but the length field
    // keeps "2" and the kind list stays on. A click at 1, before the start, does the same with the
    // caret at 1.
    w.model.markColumnEnd(4);
    EXPECT_EQ(w.view().sampleSelection, (TextSelection{4, 0}));
    EXPECT_EQ(w.view().length, "2");
    EXPECT_TRUE(w.view().kindEnabled);
    w.model.markColumnEnd(1);
    EXPECT_EQ(w.view().sampleSelection, (TextSelection{1, 0}));
    EXPECT_EQ(w.view().length, "2");

    // A typed length may reach the end of the line but not pass it; nor may a bad one count.
    w.typeLength(6);
    // The line has ten characters, so from offset 4 a length of 6 ends exactly at the line end.
    EXPECT_EQ(w.view().sampleSelection, (TextSelection{4, 6}));
    // "7" passes the line end by one, and "-1", "" and "2x" are not valid lengths. Each one is
    // confirmed, and the selection must stay at the last good length (4, 6).
    for (const char* typed : {"7", "-1", "", "2x"}) {
        SCOPED_TRACE(typed);
        w.model.editLength(typed);
        w.model.confirmLength();
        EXPECT_EQ(w.view().sampleSelection, (TextSelection{4, 6}));
        EXPECT_EQ(w.view().length, typed);  // what was typed stays in the field
    }

    // The format list of an earlier column does not let an unnamed column be stored.
    w.model.chooseKind(code(ItemKind::Date));
    // Format 2 is a ready-made date format, so with the column marked Next turns on at once.
    w.model.chooseFormat(2);
    EXPECT_TRUE(w.view().nextEnabled);
    w.model.markColumnEnd(2);  // the column is no longer marked
    EXPECT_FALSE(w.view().nextEnabled);
    // Asking for the composed format (3) while no column is marked must show this message. The
    // format then drops back to -1 with the fragment area off.
    w.prompts.expectMessage("Выделите фрагмент лога", "Сообщение");
    w.model.chooseFormat(3);
    EXPECT_EQ(w.view().format, -1);
    EXPECT_FALSE(w.view().fragmentEnabled);
    w.model.chooseFormat(0);  // ready-made, but nothing marked
    EXPECT_FALSE(w.view().nextEnabled);
    // Marking the six characters again, with format 0 still chosen, turns Next on. Because that
    // column reaches the line end, storing it makes the caption "Готово".
    w.typeLength(6);
    EXPECT_TRUE(w.view().nextEnabled);
    w.model.next();
    EXPECT_EQ(w.view().nextCaption, "Готово");
}

// Tab and NUL each show as one middle dot, one character per byte, so column ends and fragments
// count the same positions as the raw line. The string is built with an explicit length of 8
// because the embedded NUL would otherwise end the literal.
TEST(WizardModelSteps, ControlCharactersKeepTheirPlace) {
    WizardRig w;
    w.loadSample(std::string("ab\tc\0d\r\n", 8));
    EXPECT_EQ(w.view().sample, "ab·c·d");
    // The click at 5 marks "ab", the tab, "c" and the NUL. The fragment of the composed format
    // must show those five characters with their dots.
    w.model.markColumnEnd(5);
    EXPECT_EQ(w.view().length, "5");
    w.model.chooseKind(code(ItemKind::Date));
    w.model.chooseFormat(3);
    EXPECT_EQ(w.view().fragment, "ab·c·");
}

// A column whose kind was never chosen cannot be stored, even though the format list still holds a
// date format from the first column.
TEST(WizardModelSteps, UnnamedColumnCannotBeStored) {
    WizardRig w;
    w.loadSample("01/02/03 abcd\r\n");
    w.model.markColumnEnd(9);
    w.model.chooseKind(code(ItemKind::Date));
    w.model.chooseFormat(1);
    w.model.next();
    // The format list still holds the first column's choice, hidden.
    EXPECT_EQ(w.view().format, 1);
    w.typeLength(4);
    EXPECT_TRUE(w.view().kindEnabled);
    EXPECT_FALSE(w.view().nextEnabled);
    // This Next does nothing, so the template still holds only the first column.
    w.model.next();
    EXPECT_EQ(w.model.workingTemplate().items.size(), 1u);
}

TEST(WizardModelSteps, BackFromColumnTwo) {
    WizardRig w;
    w.loadSample("abcdefgh\r\n");
    // The first three characters are stored as In_Num. The second column then runs from 3 to 5 and
    // becomes a dialled number with one telephone parameter.
    w.column(3, ItemKind::In_Num);
    w.model.markColumnEnd(5);
    w.model.chooseKind(code(ItemKind::DialledNumber));
    w.addParam(ParamKind::Telephone, "0", "", std::nullopt, 5);
    EXPECT_TRUE(w.view().deleteEnabled);

    // Back returns to column 1 with its stored offset and length selected again. Back turns off
    // because no column comes before it.
    w.model.back();
    WizardView v = w.view();
    EXPECT_FALSE(v.backEnabled);
    EXPECT_EQ(v.offset, "0");
    EXPECT_EQ(v.length, "3");
    EXPECT_EQ(v.sampleSelection, (TextSelection{0, 3}));
    // The dialled number being defined loses its parameters; the kind stays chosen.
    EXPECT_TRUE(v.params.empty());
    EXPECT_TRUE(w.model.workingTemplate().numbParams.empty());
    EXPECT_FALSE(v.deleteEnabled);
    EXPECT_FALSE(v.paramsVisible);
    EXPECT_EQ(v.kind, code(ItemKind::DialledNumber));
    EXPECT_FALSE(v.nextEnabled);

    // Column 1 is defined anew and overwritten. The hidden box of a skipped column keeps the
    // state the dialled number gave it, and its flag is stored as it stands.
    w.model.markColumnEnd(2);
    // Column 1 becomes two skipped characters, so column 2 now starts at "2".
    w.model.chooseKind(code(ItemKind::Skip));
    w.model.next();
    EXPECT_EQ(w.view().offset, "2");

    // Back from a column not marked yet: the kind list waits until column 1 is marked again.
    w.model.back();
    // After this back, column 1 shows kind -1 with the kind list off until typeLength marks it.
    EXPECT_FALSE(w.view().kindEnabled);
    EXPECT_EQ(w.view().kind, -1);
    w.typeLength(2);
    w.model.chooseKind(code(ItemKind::Skip));
    w.model.next();
    w.column(8, ItemKind::Bill_Code);
    // The whole saved text is compared, so any change in how the overwritten first column or its
    // flag is written shows up here.
    EXPECT_EQ(w.save("b.atc"), "0\n2\n0\n1\n2\n6\n7\n0\n");
}

TEST(WizardModelSteps, BackFromComplete) {
    WizardRig w;
    w.loadSample("abcdefgh\r\n");
    // Two columns cover all eight characters, so the wizard reaches Complete.
    w.column(3, ItemKind::In_Num);
    w.column(8, ItemKind::Ext_Line);
    EXPECT_EQ(w.view().nextCaption, "Готово");
    EXPECT_FALSE(w.view().lengthEnabled);
    EXPECT_FALSE(w.view().mandatoryVisible);

    // Back from Complete reopens the last column with its offset and length, but Next stays off.
    // Choosing Dir and then Next completes the template again with the changed kind.
    w.model.back();
    WizardView v = w.view();
    EXPECT_EQ(v.nextCaption, "Далее...");
    EXPECT_FALSE(v.nextEnabled);
    EXPECT_TRUE(v.backEnabled);
    EXPECT_TRUE(v.kindEnabled);
    EXPECT_TRUE(v.lengthEnabled);
    EXPECT_EQ(v.offset, "3");
    EXPECT_EQ(v.length, "5");
    w.model.chooseKind(code(ItemKind::Dir));
    w.model.next();
    EXPECT_EQ(w.view().nextCaption, "Готово");
    // The saved text is reused below as the input of the edit-mode rig.
    const std::string bytes = w.save("c.atc");
    EXPECT_EQ(bytes, "0\n3\n4\n0\n3\n5\n8\n0\n");

    // Edit mode: back from Complete shows the last item again, ready to go on.
    WizardRig e(WizardMode::EditTemplate);
    // Loading the template rebuilds an eight-character placeholder sample from its columns.
    e.loadTemplate(bytes);
    EXPECT_EQ(e.view().sample, "xxxxxxxx");
    // Two Nexts step through the two stored items to Complete.
    e.model.next();
    e.model.next();
    EXPECT_EQ(e.view().nextCaption, "Готово");
    EXPECT_FALSE(e.view().kindEnabled);
    // Unlike the new-template case above, back from Complete in edit mode shows the stored kind
    // and keeps Next on.
    e.model.back();
    v = e.view();
    EXPECT_EQ(v.nextCaption, "Далее...");
    EXPECT_TRUE(v.nextEnabled);
    EXPECT_TRUE(v.kindEnabled);
    EXPECT_EQ(v.kind, code(ItemKind::Dir));
    EXPECT_EQ(v.offset, "3");
    EXPECT_EQ(v.sampleSelection, (TextSelection{3, 5}));
    // A second back reaches column 1 with its In_Num kind, and Back turns off.
    e.model.back();
    EXPECT_FALSE(e.view().backEnabled);
    EXPECT_EQ(e.view().kind, code(ItemKind::In_Num));
}

// A 35-character line is split into 35 one-character columns. The saved file is read back to check
// the item count and that the last offset is 34, counted from 0.
TEST(WizardModelSteps, ThirtyFirstColumnIsStoredLikeAnyOther) {
    WizardRig w;
    w.loadSample(std::string(35, '7') + "\r\n");
    for (int end = 1; end <= 35; ++end) w.column(end, ItemKind::Prop_1);
    EXPECT_EQ(w.view().nextCaption, "Готово");
    const Template tpl = readTemplateText(w.save("wide.atc"));
    ASSERT_EQ(tpl.items.size(), 35u);
    EXPECT_EQ(tpl.items[34].offset, 34);
}

TEST(WizardModelSteps, SaveFailureKeepsTheWizardComplete) {
    WizardRig w;
    w.loadSample("abcdef\r\n");
    w.column(6, ItemKind::Place);
    // The save prompt returns a path inside a folder that does not exist, so creating the file
    // fails with this message.
    w.prompts.expectSaveFile(w.dir.file("no/such/folder/x.atc"))
        .expectMessage("Невозможно создать файл!", "Сообщение");
    w.model.next();
    // The wizard stays Open on Complete with Next on, so a second try with a valid path saves the
    // same template.
    EXPECT_EQ(w.model.outcome(), WizardOutcome::Open);
    EXPECT_EQ(w.view().nextCaption, "Готово");
    EXPECT_TRUE(w.view().nextEnabled);
    EXPECT_EQ(w.save("x.atc"), "0\n6\n10\n0\n");
}

// The work of a whole template is not thrown away by a cancelled save dialog: the wizard is
// back where it was, and "Готово" then saves the same template.
TEST(WizardModelSteps, CancelledSaveDialogKeepsEverything) {
    WizardRig w;
    w.loadSample("01.02.03 I 8495\r\n");
    w.model.markColumnEnd(9);
    w.model.chooseKind(code(ItemKind::Date));
    w.model.chooseFormat(2);  // "DD.MM.YY"
    w.model.next();
    // The second column runs from 9 to 15 and holds the dialled number with one fixed parameter.
    w.model.markColumnEnd(15);
    w.model.chooseKind(code(ItemKind::DialledNumber));
    w.addParam(ParamKind::Fixed, "0", "I", "IN", 7);
    w.model.next();
    // The view and the working template are both captured before the dialog, so the cancel can be
    // compared against each.
    const WizardView complete = w.view();
    const Template working = w.model.workingTemplate();

    // A nullopt from the save prompt acts as the dialog being cancelled.
    w.prompts.expectSaveFile(std::nullopt);
    w.model.next();
    EXPECT_EQ(w.model.outcome(), WizardOutcome::Open);
    EXPECT_EQ(w.view(), complete);
    EXPECT_EQ(w.model.workingTemplate(), working);
    EXPECT_TRUE(atcEmpty(w));

    // Saving afterwards writes exactly the template built above.
    EXPECT_EQ(w.save("kept.atc"), "0\n9\n1\n1\n.DD.MM.YY\n9\n6\n6\n1\n1\n0\n7\n0\nI\nIN\n");
}

TEST(WizardModelSteps, CancelWritesNothingAtAnyStep) {
    struct Case {
        const char* name;
        int columns;  // of "abcdef", one character each
    };
    // A value of -1 leaves the sample unloaded, 0 loads it with no column stored, and 6 stores
    // every character so the wizard is complete.
    const Case cases[] = {{"empty", -1}, {"column 1", 0}, {"column 3", 2}, {"complete", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WizardRig w;
        if (c.columns >= 0) w.loadSample("abcdef\r\n");
        for (int end = 1; end <= c.columns; ++end) w.column(end, ItemKind::Cost);
        // Cancel from any of these states sets the outcome to Cancelled and leaves the ATC folder
        // empty.
        w.model.cancel();
        EXPECT_EQ(w.model.outcome(), WizardOutcome::Cancelled);
        EXPECT_TRUE(atcEmpty(w));
    }
}

}  // namespace
}  // namespace velmora
