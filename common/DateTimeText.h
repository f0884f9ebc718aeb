#pragma once
// Date-times and their texts: the table's exact shape "DD.MM.YYYY HH:MM:SS", the looser
// forms a file may hold, and the bounds of a period that a person types (every --from
// and --to, the history's dialog). Every reader of a date-time text goes through here,
// so the window, the command line, the analysis and the history cannot read one text
// two ways.
//
// The instrument's clock keeps no time zone, so neither do we: a date-time is its six
// fields, or seconds from 1970-01-01 00:00:00 on that clock. No daylight-saving hour is
// ever skipped or repeated, and a day always has 86,400 s.
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>
#include <string_view>

using Seconds = qint64;

inline constexpr Seconds kMinute = 60;
inline constexpr Seconds kHour = 3600;
inline constexpr Seconds kDay = 86400;

// The fields as written; off the calendar when a text says so (day 45, hour 63).
struct DateTimeFields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The table's date-time: every '0' stands for one digit.
inline constexpr std::u16string_view kTableDateTimeShape = u"00.00.0000 00:00:00";

// How far a date-time text may stray from the table's shape. Each reader names the
// reading it needs below, so what is accepted where is said once, here.
struct DateTimeReading {
    bool blanksAround = false;  // blanks and tabs before and after the text
    bool looseFields = false;   // day, month, hour, minute, second of one to three digits (else two)
    bool shortYear = false;     // a year of one to four digits (else four)
    bool dateAlone = false;     // the time may be left out: the date's midnight
};

// The table's own cells, exactly.
inline constexpr DateTimeReading kTableShape{};
// A reading of the analysis: the table's shape, in a file edited by hand.
inline constexpr DateTimeReading kTableShapeInBlanks{.blanksAround = true};
// What the instrument's clock can write ("200.15.2028 63:63:63", "5.3.2015 9:0:7"), all
// of which the history keeps as records.
inline constexpr DateTimeReading kInstrumentText{.looseFields = true};
// What the Sort command orders as time: any date, with or without its time.
inline constexpr DateTimeReading kSortableText{.looseFields = true, .shortYear = true, .dateAlone = true};

// The fields of a date-time text read as `reading` allows, on the calendar or not; empty
// for a text of any other form.
std::optional<DateTimeFields> ReadDateTimeText(QStringView text, const DateTimeReading& reading = kTableShape);
// The same, only when the fields name a real date and time of day; as seconds.
std::optional<Seconds> ReadCalendarTime(QStringView text, const DateTimeReading& reading = kTableShape);

bool IsCalendarDate(int year, int month, int day);
// A real date and time of day: 31.02.2024 or 24:00:00 are not.
bool IsOnCalendar(const DateTimeFields& fields);

// Seconds of fields on the calendar, and back.
Seconds SecondsOf(const DateTimeFields& fields);
DateTimeFields FieldsOf(Seconds t);

// YYYYMMDDhhmmss as one number, which orders as time does (the history keeps it).
qint64 CalendarKeyOf(const DateTimeFields& fields);
DateTimeFields FieldsOfCalendarKey(qint64 key);

// Which end of a period a bound is: what its text leaves out is filled to the start of
// the period it names, or to its end (a date alone as an upper bound is the whole day,
// a minute the whole minute), so both ends are inclusive.
enum class BoundEnd { Start, End };

// A bound of a period as a person types it, the one grammar of every command:
//   DATE [(blanks | "T") HH:MM[:SS]], DATE is YYYY-MM-DD or DD.MM.YYYY,
// month, day, hour, minute and second of one or two digits, white space around. Empty
// for any other text and for a date or time off the calendar.
std::optional<DateTimeFields> ReadTimeBound(QStringView text, BoundEnd end);

// "DD.MM.YYYY HH:MM:SS" (the table's shape) and "YYYY-MM-DDTHH:MM:SS" (JSON).
QString FormatTableDateTime(const DateTimeFields& fields);
// The table's shape of t in 19 ASCII characters at out, without allocating (an export
// writes half a million); false, out untouched, for a year past 9999 or before 0.
bool WriteTableTime(Seconds t, char* out);
QString FormatTableTime(Seconds t);
QString FormatIsoTime(Seconds t);
