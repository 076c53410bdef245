#pragma once

#include <string>

namespace velmora {

/// The user's regional settings that conversions depend on. The app reads them from the
/// locale once; tests build whatever values they need. The defaults are the Russian ones
/// used where the locale is C or POSIX.
struct SystemFormats {
    /// Numeric day-month-year pattern with d/M/y letters, e.g. "dd.MM.yyyy".
    std::string shortDateFormat = "dd.MM.yyyy";
    char dateSeparator = '.';
    /// Hours, minutes, seconds; ':' stands for the time separator, e.g. "H:mm:ss".
    std::string longTimeFormat = "H:mm:ss";
    char timeSeparator = ':';
    char decimalSeparator = ',';
    std::string timeAmString = "AM";
    std::string timePmString = "PM";
};

}  // namespace velmora
