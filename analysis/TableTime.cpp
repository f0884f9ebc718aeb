/*
 * Converts between date-time texts and seconds counted from 1970-01-01 00:00:00, with no time zone
 * applied. The readers cut fields from fixed positions of the trimmed text, check separators,
 * digits and calendar, and only then call ToSeconds, which does no checking itself. The formatters
 * go back through ToCivil. Digits reports a bad field as -1, and the range checks that follow are
 * what turn it into an empty result.
 */
#include "analysis/TableTime.h"

namespace analysis {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's
// civil-calendar algorithms: exact for every year, no tables, no time zone).
qint64 DaysFromCivil(qint64 y, unsigned m, unsigned d)
{
    // Years are counted from 1 March, so January and February belong to the year before and the
    // leap day comes last.
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Day of that year, from 0: 1 March gives 0, and 29 February gives (153 * 11 + 2) / 5 + 28 =
    // 365.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years are 146097 days; 719468 is the distance from 0000-03-01 to 1970-01-01.
    return era * 146097 + qint64(doe) - 719468;
}

void CivilFromDays(qint64 z, int* year, int* month, int* day)
{
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Takes out the leap days before dividing by 365, so the last day of a leap year does not
    // spill into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 y = qint64(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    *year = int(y + (m <= 2));
    *month = int(m);
    *day = int(d);
}

// Exactly `count` decimal digits at `at`; -1 otherwise.
int Digits(QStringView text, qsizetype at, int count)
{
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[at + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

bool IsTimeOfDay(int hour, int minute, int second)
{
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

// "HH:MM" or "HH:MM:SS" filling *second; false for anything else.
bool ReadClock(QStringView text, int* hour, int* minute, int* second, bool* withSeconds)
{
    // The length check comes first because the separators are read at fixed positions 2 and 5.
    if (text.size() != 5 && text.size() != 8)
        return false;
    *hour = Digits(text, 0, 2);
    *minute = Digits(text, 3, 2);
    *withSeconds = text.size() == 8;
    *second = *withSeconds ? Digits(text, 6, 2) : 0;
    if (text[2] != u':' || (*withSeconds && text[5] != u':'))
        return false;
    return IsTimeOfDay(*hour, *minute, *second);
}

QString TwoDigits(int v) { return QString::number(v).rightJustified(2, u'0'); }

}  // namespace

// Only spaces and tabs are cut; the result still points into the caller's characters.
QStringView TrimBlanks(QStringView text)
{
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t'))
        text = text.mid(1);
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    return text;
}

bool IsCalendarDate(int year, int month, int day)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return false;
    // By this rule 2000 is a leap year and 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

Seconds ToSeconds(int year, int month, int day, int hour, int minute, int second)
{
    return DaysFromCivil(year, unsigned(month), unsigned(day)) * kDay + hour * kHour + minute * kMinute + second;
}

CivilTime ToCivil(Seconds t)
{
    qint64 days = t / kDay;
    qint64 rest = t % kDay;
    // Division rounds towards zero, so a time before 1970 needs a borrow: t = -1 gives day -1 and
    // rest 86399, which is 23:59:59 on 1969-12-31.
    if (rest < 0) {
        rest += kDay;
        --days;
    }
    CivilTime c{};
    CivilFromDays(days, &c.year, &c.month, &c.day);
    c.hour = int(rest / kHour);
    c.minute = int(rest % kHour / kMinute);
    c.second = int(rest % kMinute);
    return c;
}

std::optional<Seconds> ReadTableDateTime(QStringView text)
{
    text = TrimBlanks(text);
    // DD.MM.YYYY HH:MM:SS
    if (text.size() != 19 || text[2] != u'.' || text[5] != u'.' || text[10] != u' ' || text[13] != u':'
        || text[16] != u':')
        return std::nullopt;
    const int day = Digits(text, 0, 2), month = Digits(text, 3, 2), year = Digits(text, 6, 4);
    const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    if (!IsCalendarDate(year, month, day) || !IsTimeOfDay(hour, minute, second))
        return std::nullopt;
    return ToSeconds(year, month, day, hour, minute, second);
}

std::optional<Seconds> ReadBoundTime(QStringView text, bool endOfPeriod)
{
    text = TrimBlanks(text);
    // Both date forms take 10 characters, so the positions tested below exist.
    if (text.size() < 10)
        return std::nullopt;
    int year, month, day;
    if (text[4] == u'-' && text[7] == u'-') {
        year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    } else if (text[2] == u'.' && text[5] == u'.') {
        day = Digits(text, 0, 2), month = Digits(text, 3, 2), year = Digits(text, 6, 4);
    } else {
        return std::nullopt;
    }
    if (!IsCalendarDate(year, month, day))
        return std::nullopt;
    // A date alone as the end of a period means its last second, 23:59:59, since the end is
    // included.
    if (text.size() == 10)
        return ToSeconds(year, month, day, 0, 0, 0) + (endOfPeriod ? kDay - 1 : 0);
    if (text[10] != u' ' && text[10] != u'T')
        return std::nullopt;
    int hour, minute, second;
    bool withSeconds = false;
    if (!ReadClock(text.mid(11), &hour, &minute, &second, &withSeconds))
        return std::nullopt;
    // An end of 14:30 covers that whole minute, up to 14:30:59.
    if (!withSeconds && endOfPeriod)
        second = 59;
    return ToSeconds(year, month, day, hour, minute, second);
}

QString FormatIsoTime(Seconds t)
{
    const CivilTime c = ToCivil(t);
    return QStringLiteral("%1-%2-%3T%4:%5:%6")
        .arg(QString::number(c.year).rightJustified(4, u'0'), TwoDigits(c.month), TwoDigits(c.day), TwoDigits(c.hour),
             TwoDigits(c.minute), TwoDigits(c.second));
}

QString FormatTableTime(Seconds t)
{
    // The year is padded to four digits, so years 1 to 9999 read back through ReadTableDateTime.
    const CivilTime c = ToCivil(t);
    return QStringLiteral("%1.%2.%3 %4:%5:%6")
        .arg(TwoDigits(c.day), TwoDigits(c.month), QString::number(c.year).rightJustified(4, u'0'), TwoDigits(c.hour),
             TwoDigits(c.minute), TwoDigits(c.second));
}

}  // namespace analysis
