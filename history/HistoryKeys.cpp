#include "history/HistoryKeys.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// Reads 1..maxDigits decimal digits at text[pos]; advances pos.
std::optional<int> Digits(QStringView text, qsizetype& pos, int minDigits, int maxDigits)
{
    int value = 0;
    int count = 0;
    while (pos < text.size() && count < maxDigits && text[pos] >= u'0' && text[pos] <= u'9') {
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++count;
    }
    if (count < minDigits)
        return std::nullopt;
    return value;
}

bool Expect(QStringView text, qsizetype& pos, char16_t c)
{
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

qint64 TimeKey(int year, int month, int day, int hour, int minute, int second)
{
    return ((((qint64(year) * 100 + month) * 100 + day) * 100 + hour) * 100 + minute) * 100 + second;
}

bool OnCalendar(int year, int month, int day, int hour, int minute, int second)
{
    return QDate::isValid(year, month, day) && hour < 24 && minute < 60 && second < 60;
}

// Where the number of a concentration text ends: digits, one separator, digits; and the
// rest must be nothing or a threshold mark.
bool IsMarkedNumber(QStringView text, qsizetype* separator)
{
    qsizetype pos = 0;
    while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9')
        ++pos;
    if (pos == 0 || pos >= text.size() || (text[pos] != u',' && text[pos] != u'.'))
        return false;
    *separator = pos++;
    const qsizetype fraction = pos;
    while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9')
        ++pos;
    if (pos == fraction)
        return false;
    const QStringView rest = text.mid(pos);
    return rest.isEmpty() || rest == u" (Порог 1)" || rest == u" (Порог 2)";
}

}  // namespace

DateTimeKey KeyOfDateTime(QStringView text)
{
    qsizetype pos = 0;
    const auto day = Digits(text, pos, 1, 3);
    if (!day || !Expect(text, pos, u'.'))
        return {};
    const auto month = Digits(text, pos, 1, 3);
    if (!month || !Expect(text, pos, u'.'))
        return {};
    const auto year = Digits(text, pos, 4, 4);
    if (!year || !Expect(text, pos, u' '))
        return {};
    const auto hour = Digits(text, pos, 1, 3);
    if (!hour || !Expect(text, pos, u':'))
        return {};
    const auto minute = Digits(text, pos, 1, 3);
    if (!minute || !Expect(text, pos, u':'))
        return {};
    const auto second = Digits(text, pos, 1, 3);
    if (!second || pos != text.size())
        return {};
    DateTimeKey key;
    key.order = ((((qint64(*year) * 1000 + *month) * 1000 + *day) * 1000 + *hour) * 1000 + *minute) * 1000 + *second;
    if (OnCalendar(*year, *month, *day, *hour, *minute, *second))
        key.time = TimeKey(*year, *month, *day, *hour, *minute, *second);
    return key;
}

QString StoredConcentration(const QString& text)
{
    qsizetype separator = -1;
    if (!IsMarkedNumber(text, &separator) || text[separator] == u'.')
        return text;
    QString stored = text;
    stored[separator] = u'.';
    return stored;
}

QString ShownConcentration(const QString& stored, QChar decimalPoint)
{
    qsizetype separator = -1;
    if (decimalPoint == u'.' || !IsMarkedNumber(stored, &separator) || stored[separator] != u'.')
        return stored;
    QString shown = stored;
    shown[separator] = decimalPoint;
    return shown;
}

std::optional<qint64> ParseTimeBound(const QString& text, bool endOfRange)
{
    static const QRegularExpression iso(
        QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    static const QRegularExpression dotted(
        QStringLiteral(R"(^\s*(\d{1,2})\.(\d{1,2})\.(\d{4})(?: +(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    int year = 0, month = 0, day = 0;
    QRegularExpressionMatch m = iso.match(text);
    if (m.hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    } else {
        m = dotted.match(text);
        if (!m.hasMatch())
            return std::nullopt;
        day = m.captured(1).toInt();
        month = m.captured(2).toInt();
        year = m.captured(3).toInt();
    }
    int hour = endOfRange ? 23 : 0, minute = endOfRange ? 59 : 0, second = endOfRange ? 59 : 0;
    if (m.hasCaptured(4)) {
        hour = m.captured(4).toInt();
        minute = m.captured(5).toInt();
        // A time to the minute covers that whole minute at the end of a range.
        second = m.hasCaptured(6) ? m.captured(6).toInt() : (endOfRange ? 59 : 0);
    }
    if (!OnCalendar(year, month, day, hour, minute, second))
        return std::nullopt;
    return TimeKey(year, month, day, hour, minute, second);
}

QString DateTimeTextOfKey(qint64 time)
{
    const int second = int(time % 100);
    const int minute = int(time / 100 % 100);
    const int hour = int(time / 10000 % 100);
    const int day = int(time / 1000000 % 100);
    const int month = int(time / 100000000 % 100);
    const int year = int(time / 10000000000LL);
    return QStringLiteral("%1.%2.%3 %4:%5:%6")
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(year)
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(second, 2, 10, QLatin1Char('0'));
}
