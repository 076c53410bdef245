/*
 * Holds the wizard's ready-made date, time and duration formats, its captions and element names,
 * and the composer that builds a custom format from a column's sample text. The composer walks the
 * fragment from left to right. start() or restart() resets it, markTo() marks the next piece, and
 * accept() names that piece, adding letters or the piece's own text to the pattern until a piece
 * reaches the fragment's end.
 */
#include "templates/wizard_formats.h"

#include <utility>

namespace velmora {
namespace {

// Position of the "Разделитель" entry in every element list.
constexpr int kSeparatorElement = 3;

bool isDate(ItemKind kind) { return kind == ItemKind::Date; }

// The list of a date, time or duration column; an empty list for the other kinds.
template <typename List>
const List& byKind(ItemKind kind, const List& date, const List& time, const List& duration) {
    // This is a static, so the reference returned for other kinds stays valid.
    static const List none;
    switch (kind) {
        case ItemKind::Date:
            return date;
        case ItemKind::Time:
            return time;
        case ItemKind::Duration:
            return duration;
        default:
            return none;
    }
}

}  // namespace

const std::vector<ReadyFormat>& readyFormats(ItemKind kind) {
    // Each stored string is the separator followed by the pattern, with N for minutes: "DD.MM.YY"
    // is stored as ".DD.MM.YY".
    static const std::vector<ReadyFormat> date = {
        {"MM/DD", "/MM/DD"}, {"DD/MM/YY", "/DD/MM/YY"}, {"DD.MM.YY", ".DD.MM.YY"}};
    static const std::vector<ReadyFormat> time = {
        {"HH:MM", ":HH:NN"}, {"HH:MMXM", ":HH:NNam/pm"}, {"HH:MM:SS", ":HH:NN:SS"}};
    // The importer reads an apostrophe between minutes and seconds as a colon, so both
    // second-carrying durations store the same string.
    static const std::vector<ReadyFormat> duration = {
        {"HH:MM", ":HH:NN"}, {"HH:MM'SS", ":HH:NN:SS"}, {"HH:MM:SS", ":HH:NN:SS"}};
    return byKind(kind, date, time, duration);
}

std::string formatListCaption(ItemKind kind) {
    // Every kind but Date, durations included, gets the time caption.
    return isDate(kind) ? "Укажите формат даты" : "Укажите формат времени";
}

std::string fragmentCaption(ItemKind kind) {
    return isDate(kind) ? "Пример Даты" : "Пример Времени";
}

const std::vector<std::string>& composerElements(ItemKind kind) {
    static const std::vector<std::string> date = {"Дни", "Месяцы", "Годы", "Разделитель"};
    static const std::vector<std::string> time = {"Часы", "Минуты", "Секунды", "Разделитель",
                                                  "AM/PM"};
    static const std::vector<std::string> duration = {"Часы", "Минуты", "Секунды", "Разделитель"};
    return byKind(kind, date, time, duration);
}

void FormatComposer::start(ItemKind kind, std::string fragment) {
    m_kind = kind;
    m_fragment = std::move(fragment);
    restart();
}

void FormatComposer::restart() {
    m_pieceStart = 0;
    m_pieceLength = 0;
    m_pattern.clear();
}

bool FormatComposer::markTo(int position) {
    // `position` is the exclusive end of the piece: with the piece start at 2, markTo(3) marks one
    // character. A refused position also clears any earlier mark.
    if (position <= m_pieceStart || position > static_cast<int>(m_fragment.size())) {
        m_pieceLength = 0;
        return false;
    }
    m_pieceLength = position - m_pieceStart;
    return true;
}

bool FormatComposer::pieceEndsFragment() const {
    return m_pieceStart + m_pieceLength == static_cast<int>(m_fragment.size());
}

std::optional<std::string> FormatComposer::accept(int element) {
    const int count = static_cast<int>(composerElements(m_kind).size());
    // Nothing is accepted until markTo() has marked a piece. The duration list has four entries,
    // so AM/PM (element 4) is refused for durations.
    if (element < 0 || element >= count || m_pieceLength == 0) return std::nullopt;

    const std::string piece = m_fragment.substr(m_pieceStart, m_pieceLength);
    if (element == kSeparatorElement) {
        m_pattern += piece;
        // A multi-character separator piece is kept whole, and a later separator piece replaces an
        // earlier one.
        m_separator = piece;
    } else if (element == kSeparatorElement + 1) {
        m_pattern += piece;  // AM/PM: the letters of the sample, not a fixed word
    } else {
        static const char dateLetters[] = {'D', 'M', 'Y'};
        static const char timeLetters[] = {'H', 'N', 'S'};
        const char letter = isDate(m_kind) ? dateLetters[element] : timeLetters[element];
        m_pattern.append(static_cast<std::size_t>(m_pieceLength), letter);
    }

    // For the fragment "12.05.24", pieces of 2, 1, 2, 1 and 2 characters named day, separator,
    // month, separator and year build "DD.MM.YY" with separator ".", and the last piece returns
    // ".DD.MM.YY". The pattern and the piece start are left as they are; start() or restart()
    // clears them.
    if (pieceEndsFragment()) {
        std::string format = m_separator + m_pattern;
        m_separator.clear();
        m_pieceLength = 0;
        return format;
    }
    m_pieceStart += m_pieceLength;
    m_pieceLength = 0;
    return std::nullopt;
}

}  // namespace velmora
