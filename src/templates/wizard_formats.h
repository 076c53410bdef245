#pragma once

#include <optional>
#include <string>
#include <vector>

#include "templates/template_model.h"

namespace velmora {

/// One entry of a ready-made format list: what the list shows and the format string stored.
struct ReadyFormat {
    std::string shown;
    std::string stored;
};

/// The entry that opens the custom format composer, after the ready-made ones.
inline constexpr const char* kCustomFormatEntry = "Другой...";

/// The three ready-made formats of a date, time or duration column; empty for other kinds.
const std::vector<ReadyFormat>& readyFormats(ItemKind kind);

/// Caption over the format list: "Укажите формат даты" or "Укажите формат времени".
std::string formatListCaption(ItemKind kind);

/// Caption over the composer's fragment: "Пример Даты" or "Пример Времени".
std::string fragmentCaption(ItemKind kind);

/// The composer's element list for a kind ("Дни", "Месяцы", ... "Разделитель", "AM/PM").
const std::vector<std::string>& composerElements(ItemKind kind);

/// Builds a custom date, time or duration format from the column's text in the sample, one
/// piece at a time from left to right: each piece starts where the previous one ended, the
/// user marks its end and says what it is. Texts are cp1251.
class FormatComposer {
public:
    /// Starts a composition over `fragment` for a column of `kind`.
    void start(ItemKind kind, std::string fragment);
    /// Starts the same fragment again; the separator text and finished formats are kept.
    void restart();

    /// Marks the piece from the piece start to `position` (a click in the fragment). Returns
    /// false, leaving nothing marked, when the position is at or before the piece start.
    bool markTo(int position);

    /// Adds the marked piece to the pattern as element `element` of composerElements(); -1
    /// adds nothing. When the piece ends the fragment the format is finished and returned
    /// (separator text followed by the pattern), and the separator text is emptied; otherwise
    /// the next piece starts where this one ended.
    std::optional<std::string> accept(int element);

    const std::string& fragment() const { return m_fragment; }
    int pieceStart() const { return m_pieceStart; }
    int pieceLength() const { return m_pieceLength; }
    /// Whether the marked piece runs to the end of the fragment.
    bool pieceEndsFragment() const;
    /// The pattern built so far.
    const std::string& pattern() const { return m_pattern; }
    /// The text of the last separator piece.
    const std::string& separator() const { return m_separator; }

private:
    ItemKind m_kind = ItemKind::Date;
    std::string m_fragment;
    int m_pieceStart = 0;
    int m_pieceLength = 0;
    std::string m_pattern;
    std::string m_separator;
};

}  // namespace velmora
