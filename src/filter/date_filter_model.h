#pragma once

#include <array>
#include <string>

#include "filter/dialog_outcome.h"
#include "platform/system_formats.h"

namespace velmora {

/// The date filter dialog (TForm3): a date range on Date and the weekdays to leave out.
class DateFilterModel {
public:
    /// Edit1 ... Edit6: day, month, year of the lower bound, then of the upper bound.
    static constexpr int kFields = 6;
    /// Most characters each field takes.
    static constexpr std::array<int, kFields> kFieldMaxLength = {2, 2, 4, 2, 2, 4};
    /// CheckBox1 ... CheckBox7: Monday first, Sunday last.
    static constexpr int kWeekdayBoxes = 7;
    /// Captions of the weekday boxes (UTF-8).
    static const std::array<const char*, kWeekdayBoxes> kWeekdayBoxCaptions;

    /// `formats` give the short date format the bounds are written in.
    explicit DateFilterModel(SystemFormats formats) : m_formats(std::move(formats)) {}

    void setField(int field, std::string text);
    const std::string& field(int field) const;
    void setWeekdayBox(int box, bool ticked);
    bool weekdayBox(int box) const;

    /// "ОК" (Button1Click).
    DialogOutcome ok() const { return accept(true); }
    /// "Отмена" (Button2Click): the date list goes back to "Все...", the filter stays.
    DialogOutcome cancel() const;
    /// A key in any control (Edit1KeyDown): Enter as OK without refreshing the count,
    /// Escape as Cancel.
    DialogOutcome keyDown(int key) const;

private:
    DialogOutcome accept(bool refreshCount) const;

    SystemFormats m_formats;
    std::array<std::string, kFields> m_fields{};
    std::array<bool, kWeekdayBoxes> m_boxes{};
};

}  // namespace velmora
