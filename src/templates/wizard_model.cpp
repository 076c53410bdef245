#include "templates/wizard_model.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/numbers.h"
#include "platform/text_file.h"
#include "templates/template_file.h"
#include "templates/wizard_columns.h"
#include "templates/wizard_sample.h"

namespace velmora {
namespace {

constexpr const char* kNext = "Далее...";
constexpr const char* kDone = "Готово";
constexpr const char* kAtcFilter = "ATC файл (.atc)|*.atc";

// A sample line or a fragment of it for display: one character per byte, with control
// characters (a tab, say) shown as a middle dot, so every place in the view is the same
// place in the log line.
std::string displayText(std::string cp1251) {
    constexpr char kMiddleDot = '\xB7';
    for (char& c : cp1251)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = kMiddleDot;
    return cp1251ToUtf8(cp1251);
}

// A typed text as cp1251. A pasted line break is dropped: template texts are lines.
std::string lineToCp1251(std::string utf8) {
    std::erase_if(utf8, [](char c) { return c == '\n' || c == '\r'; });
    return utf8ToCp1251(utf8);
}

// A stored code as a list entry: a code the list does not hold selects nothing.
int entryOf(std::int32_t code, std::size_t count) {
    return code >= 0 && static_cast<std::size_t>(code) < count ? code : -1;
}

}  // namespace

WizardModel::WizardModel(WizardMode mode, Prompts& prompts, InstallFolder installFolder)
    : m_mode(mode), m_prompts(prompts), m_installFolder(std::move(installFolder)) {
    m_shown.loadCaption = editing() ? "Загрузить файл шаблона..." : "Загрузить пример лога...";
    m_shown.sampleEnabled = !editing();
    m_shown.pieceCaption = kNext;
    m_shown.captions = paramCaptions(ParamKind::Fixed);
}

WizardView WizardModel::view() const {
    WizardView v = m_shown;
    v.nextCaption = m_complete ? kDone : kNext;
    v.nextEnabled = nextEnabled();
    v.backEnabled = m_current >= 2;
    v.valueDigitsOnly = m_shown.paramKind == static_cast<int>(ParamKind::Variable);
    return v;
}

// ---- Sample, columns and steps ------------------------------------------------------------

void WizardModel::load() {
    if (!m_shown.loadEnabled) return;
    if (editing())
        loadTemplate();
    else
        loadSample();
}

void WizardModel::loadSample() {
    FileChoice choice;
    choice.title = "Выбирите лог файл для примера";
    choice.initialDir = m_installFolder.path(Subfolder::Logs);
    choice.filter = "Все файлы|*.*";
    choice.defaultExt = "txt";
    const auto path = m_prompts.chooseOpenFile(choice);
    if (!path) return;

    SampleLine sample = readSampleLine(*path);
    if (sample.refusal) {
        m_prompts.message(sample.refusal->text, sample.refusal->caption);
        return;
    }
    m_sample = std::move(sample.line);
    m_shown.sample = displayText(m_sample);
    m_current = 1;
    m_columnStart = 0;
    m_columnLength = 0;
    showColumnSelection();
    m_shown.offset = "0";
    m_shown.loadEnabled = false;
    m_shown.lengthEnabled = true;
}

void WizardModel::loadTemplate() {
    FileChoice choice;
    choice.title = "Выбирите шаблон базы данных";
    choice.initialDir = m_installFolder.path(Subfolder::Atc);
    choice.filter = kAtcFilter;
    choice.defaultExt = "atc";
    const auto path = m_prompts.chooseOpenFile(choice);
    if (!path) return;

    std::optional<std::string> bytes;
    try {
        bytes = readWholeFile(*path);
    } catch (const std::bad_alloc&) {
        m_prompts.message("Невозможно выделить память!", "Сообщение");
        return;
    }
    if (!bytes) {
        m_prompts.message("Невозможно открыть файл!", "Ошибка");
        return;
    }

    // Both throw on a bad file before anything of the wizard has changed.
    Template tpl = readTemplateText(*bytes);
    std::string sample = rebuildSampleLine(tpl);
    // A template without columns has nothing to step through or save.
    if (tpl.items.empty()) {
        m_prompts.message("Файл шаблона пуст!", "Сообщение");
        return;
    }

    m_template = std::move(tpl);
    m_sample = std::move(sample);
    m_shown.sample = displayText(m_sample);
    // The list always mirrors the parameter list, also while another kind is shown, so a
    // column turned into a dialled number deletes the parameter the user picked.
    fillParamList();
    m_current = 1;
    showItem(0);
    m_shown.loadEnabled = false;
    m_shown.kindEnabled = true;
}

// Shows a stored item for revisiting (edit mode): its place, kind, flag, and the format
// controls or parameters of its kind.
void WizardModel::showItem(std::size_t index) {
    const TemplateItem& item = m_template.items[index];
    m_columnStart = item.offset;
    m_columnLength = item.length;
    showColumnSelection();
    m_shown.offset = intToText(item.offset);
    m_shown.length = intToText(item.length);

    hideColumnDetails();
    m_shown.kind = isKnownKind(item.kindCode) ? item.kindCode : -1;
    m_shown.mandatory = item.mandatory == 1;
    m_shown.mandatoryVisible = item.kind() != ItemKind::Skip;
    if (!readyFormats(item.kind()).empty()) showFormatControls(item.kind());
    if (item.kind() == ItemKind::DialledNumber) {
        fillParamList();
        m_shown.paramsVisible = true;
    }
    m_settled = true;
    m_shown.kindEnabled = true;
}

void WizardModel::markColumnEnd(int position) {
    if (m_current == 0 || !m_shown.sampleEnabled) return;
    const int s = std::clamp(position, 0, sampleLength());
    if (m_columnStart >= s) {
        m_shown.sampleSelection = {s, 0};
        m_columnLength = 0;
        return;
    }
    m_columnLength = s - m_columnStart;
    m_shown.length = intToText(m_columnLength);
    showColumnSelection();
    m_shown.kindEnabled = true;
}

void WizardModel::editLength(std::string text) {
    if (m_shown.lengthEnabled) m_shown.length = std::move(text);
}

// A typed length marks the column, unless it would pass the end of the sample.
void WizardModel::confirmLength() {
    if (m_current == 0 || editing() || m_complete) return;
    const std::optional<std::int32_t> length = parseInt(m_shown.length);
    if (!length || *length < 0) return;
    if (static_cast<long long>(m_columnStart) + *length > sampleLength()) return;
    m_columnLength = *length;
    showColumnSelection();
    m_shown.kindEnabled = true;
}

void WizardModel::chooseKind(int kind) {
    if (!m_shown.kindEnabled || !isKnownKind(kind)) return;
    m_shown.kind = kind;
    hideColumnDetails();
    const auto itemKind = static_cast<ItemKind>(kind);
    const MandatoryDefault box = mandatoryDefault(itemKind);
    m_shown.mandatoryVisible = box != MandatoryDefault::Hidden;
    if (box != MandatoryDefault::Hidden) m_shown.mandatory = box == MandatoryDefault::Ticked;

    if (!readyFormats(itemKind).empty()) {
        showFormatControls(itemKind);
        m_settled = false;  // until a format is chosen or composed
    } else if (itemKind == ItemKind::DialledNumber) {
        m_shown.paramsVisible = true;
        m_shown.deleteEnabled = m_shown.paramRow >= 0;
        // The one parameter list is shared by every dialled-number column: once it holds
        // parameters the column can be stored without adding another.
        m_settled = !m_template.numbParams.empty();
    } else {
        m_shown.formats.clear();
        m_shown.format = -1;
        m_settled = true;
    }
}

// A hidden box keeps its state: a skipped column stores the flag as it stands.
void WizardModel::setMandatory(bool mandatory) {
    if (m_shown.mandatoryVisible) m_shown.mandatory = mandatory;
}

void WizardModel::next() {
    if (!nextEnabled()) return;
    if (m_complete) {
        finish();
        return;
    }

    const auto index = static_cast<std::size_t>(m_current - 1);
    const auto kind = static_cast<ItemKind>(m_shown.kind);
    ColumnChoice choice;
    choice.offset = m_columnStart;
    choice.length = m_columnLength;
    choice.kindCode = m_shown.kind;
    choice.mandatory = m_shown.mandatory;
    if (m_shown.format >= 0 && m_shown.format < static_cast<int>(readyFormats(kind).size()))
        choice.readyFormat = m_shown.format;
    storeColumn(m_template, index, choice);

    // In edit mode the template's own last item ends it, so no item is ever dropped.
    const bool last =
        editing() ? index + 1 >= m_template.items.size()
                  : static_cast<long long>(m_columnStart) + m_columnLength >= sampleLength();
    hideColumnDetails();
    if (last) {
        // Complete: only "Готово", "Назад..." and "Отмена" remain, so nothing can be changed
        // here that would not be saved.
        m_complete = true;
        m_shown.kindEnabled = false;
        m_shown.mandatoryVisible = false;
        m_shown.lengthEnabled = false;
    } else {
        m_shown.kind = -1;
        m_shown.kindEnabled = false;
        m_settled = false;
    }
    ++m_current;

    if (editing()) {
        if (!last) showItem(index + 1);
    } else {
        m_columnStart += m_columnLength;
        m_columnLength = 0;
        m_shown.offset = intToText(m_columnStart);
        m_shown.length = "0";
        showColumnSelection();
    }
}

void WizardModel::back() {
    if (m_current < 2) return;
    const bool fromComplete = m_complete;
    hideColumnDetails();
    m_shown.mandatoryVisible = true;
    m_complete = false;
    m_settled = false;

    const auto previous = static_cast<std::size_t>(m_current - 2);
    const TemplateItem& item = m_template.items[previous];
    m_columnStart = item.offset;
    m_columnLength = item.length;
    showColumnSelection();
    m_shown.offset = intToText(item.offset);
    m_shown.length = intToText(item.length);

    if (editing()) {
        showItem(previous);
    } else {
        // The column is defined anew; parameters added for a dialled number go with it.
        if (m_shown.kind == static_cast<int>(ItemKind::DialledNumber)) {
            m_template.numbParams.clear();
            m_shown.params.clear();
            m_shown.paramRow = -1;
            clearParamInputs();
            m_shown.deleteEnabled = false;
            m_shown.paramsVisible = false;
        }
        // Complete had locked the kind list; otherwise it waits for the column to be marked.
        if (fromComplete) m_shown.kindEnabled = true;
        m_shown.lengthEnabled = true;
    }
    --m_current;
}

void WizardModel::cancel() { m_shown.outcome = WizardOutcome::Cancelled; }

// A cancelled save dialog goes back to the complete wizard: the work is not thrown away.
void WizardModel::finish() {
    FileChoice choice;
    choice.title = "Сохранение параметров";
    choice.initialDir = m_installFolder.path(Subfolder::Atc);
    choice.filter = kAtcFilter;
    choice.defaultExt = "atc";
    choice.fileName = "Default";
    choice.overwritePrompt = true;
    const auto path = m_prompts.chooseSaveFile(choice);
    if (!path) return;
    try {
        writeTemplateFile(*path,
                          templateToWrite(m_template, static_cast<std::size_t>(m_current - 1)));
    } catch (const Error&) {
        m_prompts.message("Невозможно создать файл!", "Сообщение");
        return;
    }
    m_shown.outcome = WizardOutcome::Saved;
}

// ---- Date, time and duration formats ------------------------------------------------------

void WizardModel::showFormatControls(ItemKind kind) {
    m_formatKind = kind;
    m_shown.formats.clear();
    for (const ReadyFormat& format : readyFormats(kind)) m_shown.formats.push_back(format.shown);
    m_shown.formats.emplace_back(kCustomFormatEntry);
    m_shown.format = -1;
    m_shown.formatCaption = formatListCaption(kind);
    m_shown.fragmentCaption = fragmentCaption(kind);
    m_shown.elements = composerElements(kind);
    m_shown.element = -1;
    m_shown.formatVisible = true;
    m_shown.fragment.clear();
    m_shown.fragmentSelection = {};
    m_shown.fragmentEnabled = false;
    m_shown.elementEnabled = false;
    m_shown.pieceEnabled = false;
}

void WizardModel::chooseFormat(int index) {
    if (!m_shown.formatVisible) return;
    m_shown.format = index;
    m_settled = false;
    m_shown.pieceCaption = kNext;
    m_shown.element = -1;
    m_shown.fragment.clear();
    m_shown.fragmentSelection = {};
    m_shown.fragmentEnabled = false;
    m_shown.elementEnabled = false;
    m_shown.pieceEnabled = false;
    m_shown.patternVisible = false;
    m_composer.restart();

    const int readyCount = static_cast<int>(readyFormats(m_formatKind).size());
    if (index >= 0 && index < readyCount) {
        m_settled = true;  // the string itself is set when the column is stored
    } else if (index == readyCount) {
        if (m_columnLength <= 0) {
            m_prompts.message("Выделите фрагмент лога", "Сообщение");
            m_shown.format = -1;
        } else {
            const auto start = static_cast<std::size_t>(std::min(m_columnStart, sampleLength()));
            m_composer.start(m_formatKind, m_sample.substr(start, m_columnLength));
            m_shown.fragment = displayText(m_composer.fragment());
            m_shown.fragmentEnabled = true;
        }
    }
}

void WizardModel::markPieceEnd(int position) {
    if (!m_shown.formatVisible || !m_shown.fragmentEnabled) return;
    m_shown.pieceEnabled = false;
    if (m_composer.markTo(position)) {
        m_shown.fragmentSelection = {m_composer.pieceStart(), m_composer.pieceLength()};
    } else {
        const int length = static_cast<int>(m_composer.fragment().size());
        m_shown.fragmentSelection = {std::clamp(position, 0, length), 0};
    }
    m_shown.elementEnabled = m_composer.pieceLength() > 0;
    if (!m_composer.pieceEndsFragment()) m_shown.pieceCaption = kNext;
}

void WizardModel::chooseElement(int index) {
    if (!m_shown.formatVisible || !m_shown.elementEnabled) return;
    m_shown.element = index;
    m_shown.pieceEnabled = true;
    m_shown.pieceCaption = m_composer.pieceEndsFragment() ? kDone : kNext;
}

void WizardModel::acceptPiece() {
    if (!m_shown.formatVisible || !m_shown.pieceEnabled) return;
    if (const auto format = m_composer.accept(m_shown.element)) {
        *m_template.formatOf(m_formatKind) = *format;
        m_shown.pattern = cp1251ToUtf8(m_composer.pattern());
        m_shown.patternVisible = true;
        m_settled = true;
        m_shown.fragmentEnabled = false;
        m_shown.elementEnabled = false;
        m_shown.pieceEnabled = false;
    } else {
        // Waiting for the next piece; pressing again before one is marked adds nothing.
        m_shown.fragmentSelection = {m_composer.pieceStart(), 0};
    }
    m_shown.element = -1;
}

void WizardModel::restartFormat() {
    if (!m_shown.formatVisible) return;
    m_shown.pattern.clear();
    m_shown.patternVisible = false;
    m_shown.fragmentSelection = {};
    m_shown.fragmentEnabled = true;
    m_composer.restart();
    m_shown.elementEnabled = false;
    m_shown.pieceEnabled = false;
}

// ---- Parameters of a dialled-number column ------------------------------------------------

void WizardModel::chooseParamKind(int index) {
    if (!m_shown.paramsVisible) return;
    m_shown.paramKind = entryOf(index, paramKindNames().size());
    m_shown.captions = {};
    m_shown.valueText.clear();
    if (m_shown.paramKind < 0) return;
    m_shown.targetEnabled = true;
    const auto kind = static_cast<ParamKind>(m_shown.paramKind);
    m_shown.captions = paramCaptions(kind);
    if (kind == ParamKind::Telephone) m_shown.valueText = kDefaultDigitChars;
}

void WizardModel::chooseTarget(int index) {
    if (!m_shown.paramsVisible || !m_shown.targetEnabled) return;
    m_shown.target = entryOf(index, paramTargetNames().size());
    if (m_shown.target >= 0) m_shown.addEnabled = true;
}

void WizardModel::editOffsetText(std::string text) {
    if (m_shown.paramsVisible) m_shown.offsetText = std::move(text);
}

void WizardModel::editMarkerText(std::string text) {
    if (m_shown.paramsVisible) m_shown.markerText = std::move(text);
}

void WizardModel::editValueText(std::string text) {
    if (m_shown.paramsVisible) m_shown.valueText = std::move(text);
}

void WizardModel::addParam() {
    if (!m_shown.paramsVisible || !m_shown.addEnabled) return;
    Numb_Param param;
    param.kind = m_shown.paramKind;
    param.targetColumn = m_shown.target;
    param.offsetText = lineToCp1251(m_shown.offsetText);
    param.markerText = lineToCp1251(m_shown.markerText);
    param.valueText = lineToCp1251(m_shown.valueText);
    if (param.kind >= 0 && param.targetColumn >= 0 && paramComplete(param)) {
        m_shown.params.push_back(paramListEntry(param, EntryStyle::Added));
        m_shown.paramRow = static_cast<int>(m_shown.params.size()) - 1;
        m_shown.deleteEnabled = true;
        m_template.numbParams.push_back(std::move(param));
    } else {
        m_prompts.message("Введите параметры!", "Сообщение");
    }
    clearParamInputs();
    m_shown.addEnabled = false;
    m_settled = true;
}

void WizardModel::deleteParam() {
    if (!m_shown.paramsVisible || !m_shown.deleteEnabled) return;
    const int row = m_shown.paramRow;
    if (row < 0 || row >= static_cast<int>(m_template.numbParams.size())) return;
    m_template.numbParams.erase(m_template.numbParams.begin() + row);
    m_shown.params.erase(m_shown.params.begin() + row);
    m_shown.paramRow = static_cast<int>(m_shown.params.size()) - 1;
    if (m_shown.paramRow >= 0) {
        showParam(static_cast<std::size_t>(m_shown.paramRow));
    } else {
        m_shown.deleteEnabled = false;
        m_settled = false;
        clearParamInputs();
    }
}

void WizardModel::selectParam(int row) {
    if (!m_shown.paramsVisible) return;
    m_shown.paramRow = entryOf(row, m_template.numbParams.size());
    if (m_shown.paramRow < 0) return;
    showParam(static_cast<std::size_t>(row));
    m_shown.deleteEnabled = true;
}

// Puts a stored parameter into the inputs; the captions stay those of the kind chosen last.
void WizardModel::showParam(std::size_t row) {
    const Numb_Param& param = m_template.numbParams[row];
    m_shown.paramKind = entryOf(param.kind, paramKindNames().size());
    m_shown.target = entryOf(param.targetColumn, paramTargetNames().size());
    m_shown.offsetText = cp1251ToUtf8(param.offsetText);
    m_shown.markerText = cp1251ToUtf8(param.markerText);
    m_shown.valueText = cp1251ToUtf8(param.valueText);
}

void WizardModel::fillParamList() {
    m_shown.params.clear();
    for (const Numb_Param& param : m_template.numbParams)
        m_shown.params.push_back(paramListEntry(param, EntryStyle::Rebuilt));
    m_shown.paramRow = -1;
    m_shown.deleteEnabled = false;
}

void WizardModel::clearParamInputs() {
    m_shown.paramKind = -1;
    m_shown.target = -1;
    m_shown.offsetText.clear();
    m_shown.markerText.clear();
    m_shown.valueText.clear();
}

// ---- Shared rules ---------------------------------------------------------------------------

// Hides what belongs to the column's kind: the parameter group and the format area.
void WizardModel::hideColumnDetails() {
    m_shown.paramsVisible = false;
    m_shown.pieceCaption = kNext;
    m_shown.element = -1;
    m_shown.formatVisible = false;
    m_shown.patternVisible = false;
}

void WizardModel::showColumnSelection() {
    const int length = sampleLength();
    const int start = std::clamp(m_columnStart, 0, length);
    const int end = std::clamp(m_columnStart + m_columnLength, start, length);
    m_shown.sampleSelection = {start, end - start};
}

// "Далее..." goes on only from a marked column whose kind has what it needs; "Готово" is
// always available once the last column is stored.
bool WizardModel::nextEnabled() const {
    return m_complete || (m_current > 0 && m_settled && m_shown.kind >= 0 && columnMarked());
}

// In edit mode the columns are the template's own and cannot be marked anew.
bool WizardModel::columnMarked() const { return editing() || m_columnLength > 0; }

}  // namespace velmora
