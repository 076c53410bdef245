#pragma once

namespace velmora {

// Captions of the filter dialogs (UTF-8). Some begin with a Latin "C", written apart so it
// stays visible.

inline constexpr const char* kDateDialogCaption = "Параметры фильтрации даты";
inline constexpr const char* kTimeDialogCaption = "Параметры фильтрации времени";
inline constexpr const char* kDurationDialogCaption = "Параметры фильтрации длительности разговора";
inline constexpr const char* kRangeDialogCaption = "Выбирите диапазон для фильтрации";
inline constexpr const char* kListDialogCaption =
    "C"
    "писок";
inline constexpr const char* kPrefixDialogCaption = "Список префиксов";
inline constexpr const char* kMaskDialogCaption = "Введите маску для фильтрации";

/// The lower-bound label of the date, time and range dialogs.
inline constexpr const char* kFromLabel = "C";
/// The upper-bound label.
inline constexpr const char* kToLabel = "ПО";

/// The usual message caption, and the one mask message's caption with a Latin "C".
inline constexpr const char* kMessageCaption = "Сообщение";
inline constexpr const char* kLatinMessageCaption =
    "C"
    "ообщение";

}  // namespace velmora
