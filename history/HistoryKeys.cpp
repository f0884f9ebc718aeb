#include "history/HistoryKeys.h"

#include "common/CellMark.h"
#include "common/DateTimeText.h"

namespace {

// Where the separator of a concentration text's number is: the text is digits, one
// separator, digits, then nothing or a threshold mark.
bool IsMarkedNumber(QStringView text, qsizetype* separator)
{
    const QStringView number = SplitThresholdMark(text).number;
    qsizetype pos = 0;
    while (pos < number.size() && number[pos] >= u'0' && number[pos] <= u'9')
        ++pos;
    if (pos == 0 || pos >= number.size() || (number[pos] != u',' && number[pos] != u'.'))
        return false;
    *separator = pos++;
    const qsizetype fraction = pos;
    while (pos < number.size() && number[pos] >= u'0' && number[pos] <= u'9')
        ++pos;
    return pos > fraction && pos == number.size();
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
    if (IsOnCalendar(*f)) {
        key.time = CalendarKeyOf(*f);
        key.seconds = SecondsOf(*f);
    }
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
