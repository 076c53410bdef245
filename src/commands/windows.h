#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "output/report_layout.h"
#include "platform/install_folder.h"
#include "platform/system_formats.h"
#include "tariff/phone_codes.h"

namespace velmora {

enum class WizardMode;          // templates/wizard_model.h
class SubstitutionEditorModel;  // substitution/substitution_editor_model.h
struct EditorSaving;
class BindingDialogModel;  // substitution/binding_dialog_model.h
class BindingSlots;        // substitution/binding_slots.h
class DateFilterModel;
class TimeFilterModel;
class RangeFilterModel;
class ListFilterModel;
class MaskFilterModel;
class SummaryModel;  // output/summary_model.h
struct DialogOutcome;

/// What a filter dialog does with the outcome of one of its events: shows the outcome's
/// message (the dialog stays open) or applies its change; true when the dialog is to close.
using SettleFilterDialog = std::function<bool(const DialogOutcome& outcome)>;

/// The port through which a command opens a modal window, as Prompts is for message boxes:
/// one method per window, taking what the window starts from and returning when it closes
/// with what it ended with. The GUI's implementation is the only code that runs a window
/// modally; tests script the windows, so a command that opens one runs without a display.
///
/// The filter dialogs start from a fresh model of their own, forward every event to it and
/// hand each event's outcome to `settle`; they close when it says so.
class Windows {
public:
    virtual ~Windows() = default;
    /// The template wizard (TForm2); it reads and writes its template files itself.
    virtual void templateWizard(WizardMode mode, const InstallFolder& installFolder) = 0;
    /// The zones and codes viewer (TForm12) over the phone code table's rows (cp1251), read
    /// only.
    virtual void codeViewer(const std::vector<TnCodes>& codes) = 0;
    /// The local call cost dialog (TForm11) showing `cost`: the cost its "ОК" took, or empty
    /// when it was cancelled.
    virtual std::optional<double> localCostDialog(double cost, char decimalSeparator) = 0;
    /// The report's print preview over the call lines and labels, from which the person
    /// prints.
    virtual void reportPreview(const ReportLines& lines, const ReportLabels& labels) = 0;
    /// The summary window over `model`, until the person closes it; its events go to the model,
    /// whose actions filter the main window's calls and export the table.
    virtual void summaryWindow(SummaryModel& model) = 0;
    /// The date filter dialog (TForm3).
    virtual void dateFilter(DateFilterModel& model, const SettleFilterDialog& settle) = 0;
    /// The time or duration filter dialog (TForm4), in the model's mode.
    virtual void timeFilter(TimeFilterModel& model, const SettleFilterDialog& settle) = 0;
    /// The range filter dialog (TForm5).
    virtual void rangeFilter(RangeFilterModel& model, const SettleFilterDialog& settle) = 0;
    /// The list dialog (TForm6), in the model's list or prefix mode.
    virtual void listFilter(ListFilterModel& model, const SettleFilterDialog& settle) = 0;
    /// The mask filter dialog (TForm7).
    virtual void maskFilter(MaskFilterModel& model, const SettleFilterDialog& settle) = 0;
    /// The key/value table editor (TForm9) over `editor`, until the person closes it; its
    /// "ОК" writes through `saving`. The editor's outcome says how it ended.
    virtual void substitutionEditor(SubstitutionEditorModel& editor,
                                    const EditorSaving& saving) = 0;
    /// The binding dialog (TForm10) over `dialog`, until the person closes it; its confirmation
    /// binds or unbinds `bindings`, reading tables with `formats`. The dialog's outcome says how
    /// it ended.
    virtual void bindingDialog(BindingDialogModel& dialog, BindingSlots& bindings,
                               const SystemFormats& formats) = 0;
};

}  // namespace velmora
