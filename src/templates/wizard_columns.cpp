/*
 * Supplies the wizard's column-kind list and per-kind defaults, rebuilds a sample line from a
 * template, and stores the user's column choices. A sample line is made by laying each item's
 * sample text over a blank line at the item's offset. storeColumn writes the item and also the
 * shared format string of the item's kind.
 */
#include "templates/wizard_columns.h"

#include <algorithm>

#include "platform/error.h"
#include "platform/numbers.h"
#include "templates/wizard_formats.h"

namespace velmora {

const std::vector<std::string>& columnKindNames() {
    // "Свойсво №1" is spelled so on purpose: it is the caption the list shows.
    static const std::vector<std::string> names = {
        "Пропустить...",    "Дата",          "Время",           "Длительность",
        "Внутренний номер", "Внешняя линия", "Набранный номер", "Код счета",
        "Направление",      "Стоимость",     "Местоположение",  "Свойсво №1",
        "Свойство №2"};
    return names;
}

// Skip hides the box; date, time and dialled-number columns start ticked; every other kind,
// durations and unknown codes included, starts cleared.
MandatoryDefault mandatoryDefault(ItemKind kind) {
    switch (kind) {
        case ItemKind::Skip:
            return MandatoryDefault::Hidden;
        case ItemKind::Date:
        case ItemKind::Time:
        case ItemKind::DialledNumber:
            return MandatoryDefault::Ticked;
        default:
            return MandatoryDefault::Cleared;
    }
}

bool isKnownKind(std::int32_t kindCode) { return kindCode >= 0 && kindCode < kColumnKindCount; }

std::string itemSampleText(const Template& tpl, const TemplateItem& item) {
    const auto length = static_cast<std::size_t>(std::max(item.length, 0));
    switch (item.kind()) {
        case ItemKind::Skip:
            return std::string(length, ' ');
        case ItemKind::Time:
            // A stored 12-hour format holds "am/pm" in its pattern, as in ":HH:NNam/pm", so this
            // case is tested before the plain pattern is used.
            if (tpl.timeFormat.find("am/pm") != std::string::npos) return "HH:MMXM";
            return std::string(formatPattern(tpl.timeFormat));
        case ItemKind::Date:
        case ItemKind::Duration:
            // formatOf is never null for these two kinds.
            return std::string(formatPattern(*tpl.formatOf(item.kind())));
        case ItemKind::DialledNumber:
            return std::string(length, '*');
        default:
            return std::string(length, 'x');
    }
}

std::string rebuildSampleLine(const Template& tpl) {
    std::size_t end = 0;
    for (const TemplateItem& item : tpl.items)
        end = std::max(end, static_cast<std::size_t>(std::max(item.offset, 0)) +
                                static_cast<std::size_t>(std::max(item.length, 0)));
    // Negative offsets and lengths are clamped to 0 here, so they cannot shrink the line's end.
    if (end > kMaxSampleLength)
        throw Error("Столбцы шаблона заходят дальше " + intToText(kMaxSampleLength) +
                    " символов строки");
    std::string line(end, ' ');
    for (const TemplateItem& item : tpl.items) {
        if (item.offset < 0 || item.length <= 0) continue;
        std::string text = itemSampleText(tpl, item);
        // The text is padded or cut to the column: the pattern "DD.MM.YY" in a 10-character column
        // gets two trailing blanks. Where items overlap, later ones overwrite earlier ones.
        text.resize(static_cast<std::size_t>(item.length), ' ');
        line.replace(static_cast<std::size_t>(item.offset), text.size(), text);
    }
    return line;
}

void storeColumn(Template& tpl, std::size_t index, const ColumnChoice& choice) {
    if (tpl.items.size() <= index) tpl.items.resize(index + 1);
    TemplateItem& item = tpl.items[index];
    item.offset = choice.offset;
    item.length = choice.length;
    item.kindCode = choice.kindCode;
    item.mandatory = choice.mandatory ? 1 : 0;

    const auto& ready = readyFormats(item.kind());
    // Kinds without ready-made formats have an empty list, so the test fails for them and
    // formatOf's nullptr is never dereferenced.
    if (choice.readyFormat >= 0 && choice.readyFormat < static_cast<int>(ready.size()))
        *tpl.formatOf(item.kind()) = ready[static_cast<std::size_t>(choice.readyFormat)].stored;
}

Template templateToWrite(const Template& working, std::size_t count) {
    Template out = working;
    // Items stored past `count` are dropped; a count beyond the table's size keeps every item.
    if (out.items.size() > count) out.items.resize(count);
    return out;
}

}  // namespace velmora
