/*
 * Converts between date-time texts, six calendar fields, seconds since 1970 and decimal keys. The
 * readers walk a text with a Scanner and settle its form first; IsOnCalendar then decides whether
 * the fields name a real moment, which ReadCalendarTime and ReadTimeBound require and
 * ReadDateTimeText leaves to its caller. SecondsOf and FieldsOf do their day arithmetic through
 * DaysFromCivil and CivilFromDays. The table's shape is written by WriteTableFields for strings
 * and raw buffers alike.
 */
#include "common/DateTimeText.h"

#include "common/Blanks.h"

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's
// civil-calendar algorithms: exact for every year, no tables, no time zone).
qint64 DaysFromCivil(qint64 y, unsigned m, unsigned d)
{
    // Years are counted from March, so a leap day comes last and the month formula needs no leap
    // case: 1970-01-01 is day 306 (from 0) of year 1969.
    y -= m <= 2;
    // Division truncates toward zero, so a negative year is shifted first to get the floor; this
    // keeps yoe within 0 to 399.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
    // 1970-01-01, era 4 and doe 135080 give 584388 + 135080 - 719468 = 0.
    return era * 146097 + qint64(doe) - 719468;
}

void CivilFromDays(qint64 z, int* year, int* month, int* day)
{
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // The leap days are taken out before dividing by 365, or days late in the era would fall into
    // the next year. For doe 135080: (135080 - 92 + 3 - 0) / 365 = 369.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 y = qint64(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts from March as 0, so 10 and 11 are January and February, which belong to the next
    // calendar year; hence the 1 added to the year below.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    *year = int(y + (m <= 2));
    *month = int(m);
    *day = int(d);
}

bool IsWhite(char16_t c) { return QChar::isSpace(c); }

// Reads what a text holds from `pos` on, one piece at a time; every read advances past
// what it took, or fails and leaves the text unread.
class Scanner {
public:
    explicit Scanner(QStringView text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }

    // minDigits to maxDigits decimal digits, not followed by a further digit.
    bool Number(int minDigits, int maxDigits, int* value)
    {
        qsizetype at = pos_;
        int n = 0, v = 0;
        while (at < text_.size() && IsDigit(text_[at].unicode())) {
            // One digit too many fails the read instead of ending it: with at most two digits,
            // "123" is refused, not taken as 12 with a 3 left over.
            if (++n > maxDigits)
                return false;
            v = v * 10 + (text_[at].unicode() - u'0');
            ++at;
        }
        if (n < minDigits)
            return false;
        pos_ = at;
        *value = v;
        return true;
    }

    bool Char(char16_t c)
    {
        if (pos_ >= text_.size() || text_[pos_].unicode() != c)
            return false;
        ++pos_;
        return true;
    }

    // One or more characters for which `is` holds.
    template <typename Is>
    bool Run(Is is)
    {
        const qsizetype start = pos_;
        while (pos_ < text_.size() && is(text_[pos_].unicode()))
            ++pos_;
        return pos_ > start;
    }

private:
    static bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

    QStringView text_;
    qsizetype pos_ = 0;
};

QStringView TrimWhite(QStringView text)
{
    while (!text.isEmpty() && IsWhite(text.front().unicode()))
        text = text.mid(1);
    while (!text.isEmpty() && IsWhite(text.back().unicode()))
        text.chop(1);
    return text;
}

// YYYY-M-D or D.M.YYYY, month and day of one or two digits.
bool ReadBoundDate(Scanner& s, DateTimeFields* f)
{
    // The dashed form is tried on a copy, so when it fails s still stands at the start for the
    // dotted form.
    Scanner iso = s;
    if (iso.Number(4, 4, &f->year) && iso.Char(u'-') && iso.Number(1, 2, &f->month) && iso.Char(u'-')
        && iso.Number(1, 2, &f->day)) {
        s = iso;
        return true;
    }
    return s.Number(1, 2, &f->day) && s.Char(u'.') && s.Number(1, 2, &f->month) && s.Char(u'.')
        && s.Number(4, 4, &f->year);
}

QString Padded(int value, int width) { return QString::number(value).rightJustified(width, u'0'); }

}  // namespace

std::optional<DateTimeFields> ReadDateTimeText(QStringView text, const DateTimeReading& reading)
{
    if (reading.blanksAround)
        text = TrimBlanks(text);
    const int least = reading.looseFields ? 1 : 2;
    const int most = reading.looseFields ? 3 : 2;
    Scanner s(text);
    DateTimeFields f;
    if (!s.Number(least, most, &f.day) || !s.Char(u'.') || !s.Number(least, most, &f.month) || !s.Char(u'.')
        || !s.Number(reading.shortYear ? 1 : 4, 4, &f.year))
        return std::nullopt;
    if (s.AtEnd() && reading.dateAlone)
        return f;
    // The closing AtEnd refuses trailing text, so a valid date-time followed by anything more is
    // no match.
    if (!s.Char(u' ') || !s.Number(least, most, &f.hour) || !s.Char(u':') || !s.Number(least, most, &f.minute)
        || !s.Char(u':') || !s.Number(least, most, &f.second) || !s.AtEnd())
        return std::nullopt;
    return f;
}

std::optional<Seconds> ReadCalendarTime(QStringView text, const DateTimeReading& reading)
{
    const std::optional<DateTimeFields> f = ReadDateTimeText(text, reading);
    if (!f || !IsOnCalendar(*f))
        return std::nullopt;
    return SecondsOf(*f);
}

bool IsCalendarDate(int year, int month, int day)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it indexes kDays below.
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return false;
    // Century years are leap only when divisible by 400: 2000 has a 29 February, 1900 has not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool IsOnCalendar(const DateTimeFields& f)
{
    return IsCalendarDate(f.year, f.month, f.day) && f.hour >= 0 && f.hour < 24 && f.minute >= 0 && f.minute < 60
        && f.second >= 0 && f.second < 60;
}

Seconds SecondsOf(const DateTimeFields& f)
{
    // Nothing is checked here, so fields must have passed IsOnCalendar; kDay is 64-bit, which
    // keeps the product from overflowing an int.
    return DaysFromCivil(f.year, unsigned(f.month), unsigned(f.day)) * kDay + f.hour * kHour + f.minute * kMinute
        + f.second;
}

DateTimeFields FieldsOf(Seconds t)
{
    qint64 days = t / kDay;
    qint64 rest = t % kDay;
    // Before 1970 the remainder is negative, so a day is borrowed: t = -1 gives days -1 and rest
    // 86399, which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += kDay;
        --days;
    }
    DateTimeFields f;
    CivilFromDays(days, &f.year, &f.month, &f.day);
    f.hour = int(rest / kHour);
    f.minute = int(rest % kHour / kMinute);
    f.second = int(rest % kMinute);
    return f;
}

qint64 CalendarKeyOf(const DateTimeFields& f)
{
    // Each field after the year takes two decimal places: 2024-03-05 14:30:07 gives
    // 20240305143007. Only values from 0 to 99 fit there and come back unchanged from
    // FieldsOfCalendarKey.
    return ((((qint64(f.year) * 100 + f.month) * 100 + f.day) * 100 + f.hour) * 100 + f.minute) * 100 + f.second;
}

DateTimeFields FieldsOfCalendarKey(qint64 key)
{
    DateTimeFields f;
    f.second = int(key % 100);
    f.minute = int(key / 100 % 100);
    f.hour = int(key / 10000 % 100);
    f.day = int(key / 1000000 % 100);
    f.month = int(key / 100000000 % 100);
    f.year = int(key / 10000000000LL);
    return f;
}

std::optional<DateTimeFields> ReadTimeBound(QStringView text, BoundEnd end)
{
    const bool toEnd = end == BoundEnd::End;
    Scanner s(TrimWhite(text));
    DateTimeFields f;
    if (!ReadBoundDate(s, &f))
        return std::nullopt;
    if (s.AtEnd()) {
        // A lower bound needs no branch, as the time fields already start at zero.
        if (toEnd) {
            f.hour = 23;
            f.minute = 59;
            f.second = 59;
        }
    } else {
        if (!s.Char(u'T') && !s.Run(IsBlank))
            return std::nullopt;
        if (!s.Number(1, 2, &f.hour) || !s.Char(u':') || !s.Number(1, 2, &f.minute))
            return std::nullopt;
        // "2024-03-05 14:30" gives 14:30:00 as a start and 14:30:59 as an end; seconds that are
        // typed out are kept for either end.
        if (s.AtEnd())
            f.second = toEnd ? 59 : 0;  // a minute as the upper bound is the whole minute
        else if (!s.Char(u':') || !s.Number(1, 2, &f.second) || !s.AtEnd())
            return std::nullopt;
    }
    if (!IsOnCalendar(f))
        return std::nullopt;
    return f;
}

namespace {

// Fields of at most two digits (four for the year) in the table's shape, at out.
template <typename Unit>
bool WriteTableFields(const DateTimeFields& f, Unit* out)
{
    const auto fits = [](int value, int most) { return value >= 0 && value <= most; };
    // Every field is tested before the first character is written, which is what leaves out
    // untouched on failure. Values off the calendar, such as hour 63, still pass.
    if (!fits(f.day, 99) || !fits(f.month, 99) || !fits(f.year, 9999) || !fits(f.hour, 99) || !fits(f.minute, 99)
        || !fits(f.second, 99))
        return false;
    const auto put = [&out](int value, int width) {
        // Digits go in from the right, as value % 10 yields the last one first; places left over
        // become '0', so 7 in width 2 is "07".
        for (int k = width - 1; k >= 0; --k, value /= 10)
            out[k] = Unit('0' + value % 10);
        out += width;
    };
    const auto sign = [&out](char c) { *out++ = Unit(c); };
    put(f.day, 2), sign('.'), put(f.month, 2), sign('.'), put(f.year, 4), sign(' ');
    put(f.hour, 2), sign(':'), put(f.minute, 2), sign(':'), put(f.second, 2);
    return true;
}

}  // namespace

QString FormatTableDateTime(const DateTimeFields& f)
{
    // The common case written digit by digit: an export formats half a million of them.
    QString text(19, Qt::Uninitialized);
    if (WriteTableFields(f, reinterpret_cast<char16_t*>(text.data())))
        return text;
    // Reached when a field does not fit, such as year 10000. Padded widens but never cuts, so the
    // text may then exceed 19 characters.
    return QStringLiteral("%1.%2.%3 %4:%5:%6")
        .arg(Padded(f.day, 2), Padded(f.month, 2), Padded(f.year, 4), Padded(f.hour, 2), Padded(f.minute, 2),
             Padded(f.second, 2));
}

bool WriteTableTime(Seconds t, char* out) { return WriteTableFields(FieldsOf(t), out); }

QString FormatTableTime(Seconds t) { return FormatTableDateTime(FieldsOf(t)); }

QString FormatIsoTime(Seconds t)
{
    const DateTimeFields f = FieldsOf(t);
    return QStringLiteral("%1-%2-%3T%4:%5:%6")
        .arg(Padded(f.year, 4), Padded(f.month, 2), Padded(f.day, 2), Padded(f.hour, 2), Padded(f.minute, 2),
             Padded(f.second, 2));
}
