#pragma once
// The shifts an 8-hour average is taken over: calendar days (00:00–24:00) unless
// settings.ini's [Analysis] Shift or the command line's --shift names hours of the day.
// A shift that passes midnight belongs to the day it starts on; time outside every
// shift (the night of a day shift) counts towards none.
#include "common/DateTimeText.h"
#include "settings/SettingsStore.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace analysis {

inline const QString kAnalysisSection = QStringLiteral("Analysis");
inline const QString kShiftKey = QStringLiteral("Shift");

struct ShiftPlan {
    Seconds start = 0;      // from midnight
    Seconds length = kDay;  // 1 s … 24 h

    bool operator==(const ShiftPlan&) const = default;
};

struct ShiftSpan {
    Seconds start = 0, end = 0;  // [start, end)
};

// "HH:MM-HH:MM" (blanks around the dash allowed, 24:00 as an end); an end not after the
// start passes midnight, and equal times are a whole day. Empty for any other text.
std::optional<ShiftPlan> ReadShiftPlan(QStringView text);
// "00:00-24:00", "08:00-20:00", "22:00-06:00".
QString ShiftPlanText(const ShiftPlan& plan);
// [Analysis] Shift, or calendar days when it is absent or unreadable.
ShiftPlan ShiftPlanSetting(const SettingsStore& settings);

// The shift holding time t, or nothing when t lies between shifts.
std::optional<ShiftSpan> ShiftAt(const ShiftPlan& plan, Seconds t);
// The start of the first shift that begins after t.
Seconds NextShiftStart(const ShiftPlan& plan, Seconds t);

}  // namespace analysis
