#include "history/HistoryKeys.h"

#include "common/DateTimeText.h"

namespace {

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
    const std::optional<DateTimeFields> f = ReadDateTimeText(text, kInstrumentText);
    if (!f)
        return {};
    DateTimeKey key;
    // Three decimal digits a field: what the instrument writes off the calendar still
    // sorts, and the numbers stay those the history has always stored.
    key.order = ((((qint64(f->year) * 1000 + f->month) * 1000 + f->day) * 1000 + f->hour) * 1000 + f->minute) * 1000
        + f->second;
    if (IsOnCalendar(*f))
        key.time = CalendarKeyOf(*f);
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
