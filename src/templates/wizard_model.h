#pragma once

#include <string>
#include <vector>

#include "platform/install_folder.h"
#include "platform/prompts.h"
#include "templates/template_model.h"
#include "templates/wizard_formats.h"
#include "templates/wizard_params.h"

namespace velmora {

/// Which menu command opened the template wizard.
enum class WizardMode {
    NewTemplate,  ///< "Создать новый шаблон...": marks columns on a sample log
    EditTemplate  ///< "Редактировать шаблон...": reworks an existing template file
};

/// How the wizard ended; Open while it is still at work.
enum class WizardOutcome { Open, Saved, Cancelled };

/// A selection in one line of text, in characters; a caret when the length is 0.
struct TextSelection {
    int start = 0;
    int length = 0;

    friend bool operator==(const TextSelection&, const TextSelection&) = default;
};

/// Everything the wizard window shows, control by control (texts UTF-8). The window sets its
/// controls from this after every event and keeps no state of its own.
struct WizardView {
    // The sample and the current column.
    std::string loadCaption;  ///< Button1
    bool loadEnabled = true;
    std::string sample;  ///< RichEdit1: one character per byte of the line, controls as "·"
    bool sampleEnabled = true;
    TextSelection sampleSelection;
    int kind = -1;  ///< ComboBox1 entry; -1 for none
    bool kindEnabled = false;
    std::string offset;  ///< Edit1
    std::string length;  ///< Edit2
    bool lengthEnabled = false;
    bool mandatory = false;  ///< CheckBox1
    bool mandatoryVisible = false;
    std::string nextCaption;  ///< Button2: "Далее..." or "Готово"
    bool nextEnabled = false;
    bool backEnabled = false;  ///< Button3

    // Date, time and duration formats. Label4, ComboBox2, Label5, Edit3, Label6, ComboBox3,
    // Button5 and Button6 are shown and hidden together.
    bool formatVisible = false;
    std::string formatCaption;         ///< Label4
    std::vector<std::string> formats;  ///< ComboBox2's entries
    int format = -1;
    std::string fragmentCaption;  ///< Label5
    std::string fragment;         ///< Edit3
    bool fragmentEnabled = false;
    TextSelection fragmentSelection;
    std::vector<std::string> elements;  ///< ComboBox3's entries
    int element = -1;
    bool elementEnabled = false;
    std::string pieceCaption;  ///< Button5: "Далее..." or "Готово"
    bool pieceEnabled = false;
    std::string pattern;  ///< Label7
    bool patternVisible = true;

    // The parameters of a dialled-number column (GroupBox1).
    bool paramsVisible = false;
    ParamCaptions captions;  ///< Label11, Label15, Label12
    int paramKind = -1;      ///< ComboBox4
    int target = -1;         ///< ComboBox5
    bool targetEnabled = false;
    std::string offsetText;           ///< Edit6
    std::string markerText;           ///< Edit8
    std::string valueText;            ///< Edit7
    bool valueDigitsOnly = false;     ///< Edit7 takes digits only (a variable parameter)
    std::vector<std::string> params;  ///< ListBox1's entries
    int paramRow = -1;
    bool addEnabled = false;     ///< Button7
    bool deleteEnabled = false;  ///< Button8

    WizardOutcome outcome = WizardOutcome::Open;

    friend bool operator==(const WizardView&, const WizardView&) = default;
};

/// The template wizard "Создание нового формата" without its window: builds a template from
/// the first line of a sample log one column at a time, or steps through a template file to
/// rework its kinds, formats and parameters, and writes the template file. Each event method
/// is what one control does; an event of a control that is disabled or hidden does nothing.
/// Messages and file choices go through the prompts port. A template file that does not read
/// throws Error (ConversionError for a bad number) and leaves the wizard as it was.
class WizardModel {
public:
    /// A fresh wizard; `installFolder` holds "ATC" and "Logs".
    WizardModel(WizardMode mode, Prompts& prompts, InstallFolder installFolder);

    /// What the window shows now.
    WizardView view() const;
    /// The mode the wizard was opened in.
    WizardMode mode() const { return m_mode; }
    /// How the wizard ended; Open while it is at work.
    WizardOutcome outcome() const { return m_shown.outcome; }
    /// The working template as stored so far.
    const Template& workingTemplate() const { return m_template; }

    // The sample, the columns and the steps.
    /// Button1: loads the sample log or, in edit mode, the template file.
    void load();
    /// RichEdit1, mouse up with the caret or the dragged range's left end at `position`:
    /// the current column ends there.
    void markColumnEnd(int position);
    /// Edit2 typed into.
    void editLength(std::string text);
    /// Enter in Edit2, or focus leaving it: the typed length marks the column.
    void confirmLength();
    /// ComboBox1: the current column's kind.
    void chooseKind(int kind);
    /// CheckBox1.
    void setMandatory(bool mandatory);
    /// Button2: stores the column and goes on ("Далее..."), or saves ("Готово").
    void next();
    /// Button3: back to the previous column.
    void back();
    /// Button4: ends the wizard without writing anything.
    void cancel();

    // Date, time and duration formats.
    /// ComboBox2: a ready-made format or "Другой...".
    void chooseFormat(int index);
    /// Edit3, mouse up at `position`: the current piece of a custom format ends there.
    void markPieceEnd(int position);
    /// ComboBox3: what the marked piece is.
    void chooseElement(int index);
    /// Button5: accepts the piece.
    void acceptPiece();
    /// Button6: starts the custom format again.
    void restartFormat();

    // Parameters of a dialled-number column.
    /// ComboBox4: the kind of the next parameter.
    void chooseParamKind(int index);
    /// ComboBox5: the column the next parameter fills.
    void chooseTarget(int index);
    /// Edit6 typed into.
    void editOffsetText(std::string text);
    /// Edit8 typed into.
    void editMarkerText(std::string text);
    /// Edit7 typed into.
    void editValueText(std::string text);
    /// Button7: adds the parameter from the inputs.
    void addParam();
    /// Button8: deletes the selected parameter.
    void deleteParam();
    /// ListBox1: a parameter selected, -1 for none.
    void selectParam(int row);

private:
    void loadSample();
    void loadTemplate();
    void finish();
    void showItem(std::size_t index);
    void hideColumnDetails();
    void showColumnSelection();
    void showFormatControls(ItemKind kind);
    void showParam(std::size_t row);
    void fillParamList();
    void clearParamInputs();
    bool nextEnabled() const;
    bool columnMarked() const;
    bool editing() const { return m_mode == WizardMode::EditTemplate; }
    int sampleLength() const { return static_cast<int>(m_sample.size()); }

    WizardMode m_mode;
    Prompts& m_prompts;
    InstallFolder m_installFolder;

    Template m_template;      // the working template
    std::string m_sample;     // the sample line, cp1251
    int m_current = 0;        // 1-based column being defined; 0 before anything is loaded
    int m_columnStart = 0;    // the current column as marked in the sample
    int m_columnLength = 0;   // 0 while its end is not marked
    bool m_settled = false;   // the chosen kind has what it needs (format, parameters)
    bool m_complete = false;  // the last column is stored: "Готово"
    ItemKind m_formatKind = ItemKind::Date;  // kind whose format controls were shown last
    FormatComposer m_composer;

    // What the controls show, as the rules set it; view() adds what follows from the above.
    WizardView m_shown;
};

}  // namespace velmora
