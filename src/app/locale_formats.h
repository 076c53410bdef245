#pragma once

#include <QLocale>

#include "platform/system_formats.h"

namespace velmora {

/// The system formats of a locale: its numeric short date pattern and separators, the long
/// time format H:mm:ss with its time separator, its decimal separator and am/pm texts (cp1251).
/// The C and POSIX locales give the Russian formats.
SystemFormats formatsOf(const QLocale& locale);

}  // namespace velmora
