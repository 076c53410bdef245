#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "templates/template_model.h"

namespace velmora {

/// Number of column kinds the wizard offers; a kind's code is its index in the list.
inline constexpr int kColumnKindCount = 13;

/// The wizard's column-kind list, in code order (UTF-8).
const std::vector<std::string>& columnKindNames();

/// State the "Фиксир. параметр" box takes when a kind is chosen.
enum class MandatoryDefault { Hidden, Ticked, Cleared };

/// The state of the mandatory box for a freshly chosen kind.
MandatoryDefault mandatoryDefault(ItemKind kind);

/// Whether a kind code names one of the wizard's kinds.
bool isKnownKind(std::int32_t kindCode);

/// What stands for an item in a sample line rebuilt from a template (cp1251): blanks, its
/// kind's format pattern, "HH:MMXM" for a 12-hour time, or a repeated "x" or "*".
std::string itemSampleText(const Template& tpl, const TemplateItem& item);

/// The longest line rebuildSampleLine() makes; a template reaching further is refused.
inline constexpr std::size_t kMaxSampleLength = 65536;

/// A sample line for a template read from a file (cp1251). Each item's text is fitted to the
/// item's own offset and length, so the columns line up with the items even where a pattern
/// is shorter or longer than its column, and the line ends where the furthest item ends.
/// Throws Error when an item reaches past kMaxSampleLength.
std::string rebuildSampleLine(const Template& tpl);

/// What the user settled for the current column when going on to the next one.
struct ColumnChoice {
    std::int32_t offset = 0;
    std::int32_t length = 0;
    std::int32_t kindCode = 0;
    bool mandatory = false;
    /// Index of a ready-made format chosen for a date, time or duration column; -1 when a
    /// custom format or nothing was chosen, which keeps the kind's format string as it is.
    int readyFormat = -1;
};

/// Stores the column as item `index` of the working template (the table grows as needed; an
/// item already there is overwritten) and sets its kind's format string from a ready-made
/// choice. Every item of a kind shares that kind's one format string.
void storeColumn(Template& tpl, std::size_t index, const ColumnChoice& choice);

/// The template to write: the first `count` items of the working template with its formats
/// and parameters.
Template templateToWrite(const Template& working, std::size_t count);

}  // namespace velmora
