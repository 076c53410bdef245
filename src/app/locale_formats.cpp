#include "app/locale_formats.h"

#include <QRegularExpression>

#include "platform/codepage.h"

namespace velmora {
namespace {

std::string cp1251(const QString& s) { return utf8ToCp1251(s.toStdString()); }

// First character of a pattern that is not a letter or a quote: its separator.
char separatorIn(const QString& pattern, char fallback) {
    for (QChar c : pattern)
        if (!c.isLetter() && c != '\'' && !c.isSpace()) {
            const std::string s = cp1251(QString(c));
            return s.empty() ? fallback : s[0];
        }
    return fallback;
}

// Keeps the day, month and year fields of a date pattern as numbers (no month or day names).
QString numericDatePattern(QString pattern) {
    pattern.remove(QRegularExpression("'[^']*'"));
    pattern.replace(QRegularExpression("M{3,}"), "MM");
    pattern.remove(QRegularExpression("d{3,}[^dMy]*"));
    pattern.replace(QRegularExpression("y+"), "yyyy");
    return pattern.trimmed();
}

}  // namespace

SystemFormats formatsOf(const QLocale& locale) {
    SystemFormats f;
    if (locale.language() == QLocale::C) return f;
    const QString date = numericDatePattern(locale.dateFormat(QLocale::ShortFormat));
    f.dateSeparator = separatorIn(date, '.');
    f.shortDateFormat = cp1251(date);
    f.timeSeparator = separatorIn(locale.timeFormat(QLocale::ShortFormat), ':');
    f.longTimeFormat = "H:mm:ss";
    const std::string decimal = cp1251(locale.decimalPoint());
    f.decimalSeparator = decimal.size() == 1 ? decimal[0] : ',';
    f.timeAmString = cp1251(locale.amText());
    f.timePmString = cp1251(locale.pmText());
    return f;
}

}  // namespace velmora
