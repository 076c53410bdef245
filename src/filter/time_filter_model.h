#pragma once

#include <array>
#include <string>

#include "filter/dialog_outcome.h"
#include "platform/system_formats.h"

namespace velmora {

/// The time and duration filter dialog (TForm4): a range on Time (column 1, time of day) or
/// on Dlit (column 2, call duration).
class TimeFilterModel {
public:
    /// Edit1 ... Edit6: hours, minutes, seconds of the lower bound, then of the upper bound;
    /// at most two characters each.
    static constexpr int kFields = 6;
    static constexpr int kFieldMaxLength = 2;

    /// `column` is Cur_Column: kTimeColumn for time mode, kDlitColumn for duration mode.
    /// `timeSeparator` is the application's time separator; `formats` give the long time
    /// format times are written in.
    TimeFilterModel(int column, char timeSeparator, SystemFormats formats);

    bool durationMode() const { return m_column == kDlitColumn; }
    /// "Параметры фильтрации времени" or, in duration mode, "Параметры фильтрации
    /// длительности разговора" (UTF-8).
    const char* caption() const;

    void setField(int field, std::string text);
    /// A field's text; duration mode's OK rewrites the fields by its zero rules.
    const std::string& field(int field) const;

    /// "OK" (Button2Click).
    DialogOutcome ok() { return accept(true); }
    /// "Отмена" (Button1Click): the column's list goes back to "Все...", the filter stays.
    DialogOutcome cancel() const;
    /// A key in any control (Edit1KeyDown): Enter as OK without refreshing the count,
    /// Escape as Cancel.
    DialogOutcome keyDown(int key);

private:
    DialogOutcome accept(bool refreshCount);
    /// Duration mode: a one-character minute or second field gets a leading "0", a
    /// two-character hour field loses a leading "0".
    void applyZeroRules();
    std::string durationText(std::size_t first) const;

    int m_column;
    char m_timeSeparator;
    SystemFormats m_formats;
    std::array<std::string, kFields> m_fields{};
};

}  // namespace velmora
