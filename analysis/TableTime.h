#pragma once
// Date-times of the results table as plain numbers: seconds from 1970-01-01 00:00:00
// on the instrument's own clock. The instrument keeps no time zone, so neither do we:
// no daylight-saving hour is ever skipped or repeated, and a day always has 86,400 s.
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace analysis {

using Seconds = qint64;

inline constexpr Seconds kMinute = 60;
inline constexpr Seconds kHour = 3600;
inline constexpr Seconds kDay = 86400;

// Seconds of a calendar date and time; the fields are taken as valid.
Seconds ToSeconds(int year, int month, int day, int hour, int minute, int second);

struct CivilTime {
    int year, month, day, hour, minute, second;
};
CivilTime ToCivil(Seconds t);

bool IsCalendarDate(int year, int month, int day);

// The text without the blanks and tabs around it.
QStringView TrimBlanks(QStringView text);

// A table cell "DD.MM.YYYY HH:MM:SS" (blanks around it allowed) that names a real date
// and time of day: 31.02.2024 or 24:00:00 do not.
std::optional<Seconds> ReadTableDateTime(QStringView text);

// A bound given on the command line: "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS]",
// "YYYY-MM-DDTHH:MM[:SS]", "DD.MM.YYYY" or "DD.MM.YYYY HH:MM[:SS]". What the text leaves
// out is filled to the start of the period it names, or to its end when `endOfPeriod`
// (a date alone as an upper bound is the whole day, a minute the whole minute).
std::optional<Seconds> ReadBoundTime(QStringView text, bool endOfPeriod);

// "YYYY-MM-DDTHH:MM:SS" (JSON) and "DD.MM.YYYY HH:MM:SS" (the table's own form).
QString FormatIsoTime(Seconds t);
QString FormatTableTime(Seconds t);

}  // namespace analysis
