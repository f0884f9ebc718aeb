#include "decode/RecordSpan.h"

#include <QCoreApplication>

namespace {
const QString kFormat = QStringLiteral("dd.MM.yyyy HH:mm:ss");

// The fields of "DD.MM.YYYY HH:MM:SS" as one sortable number, YYYYMMDDhhmmss; -1 for
// any other text or a date-time off the calendar. Read by hand: this runs once a row
// on the window's thread after every download, and Qt's date parser takes microseconds
// a call (it asks the C library for the local zone each time).
qint64 CalendarKey(const QString& text)
{
    if (text.size() != 19)
        return -1;
    static constexpr char kShape[] = "00.00.0000 00:00:00";
    int fields[6] = {};
    int field = 0;
    for (int i = 0; i < 19; ++i) {
        const char16_t c = text[i].unicode();
        if (kShape[i] != '0') {
            if (c != char16_t(kShape[i]))
                return -1;
            ++field;
        } else if (c >= u'0' && c <= u'9') {
            fields[field] = fields[field] * 10 + (c - u'0');
        } else {
            return -1;
        }
    }
    const int day = fields[0], month = fields[1], year = fields[2];
    const int hour = fields[3], minute = fields[4], second = fields[5];
    if (!QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return -1;
    return ((((qint64(year) * 100 + month) * 100 + day) * 100 + hour) * 100 + minute) * 100 + second;
}

// Read as UTC: the instrument's clock knows no zone, and local time would drop the
// hour a clock change skips.
QDateTime DateTimeOfKey(qint64 key)
{
    const int second = int(key % 100), minute = int(key / 100 % 100), hour = int(key / 10000 % 100);
    const int day = int(key / 1000000 % 100), month = int(key / 100000000 % 100), year = int(key / 10000000000);
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}
}  // namespace

RecordSpan SpanOfRecords(const TableRows& rows)
{
    RecordSpan span;
    qint64 first = -1, last = -1;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (rows[r].IsEmpty(0) && rows[r].IsEmpty(1) && rows[r].IsEmpty(2))
            continue;  // the blank row of a table without records
        ++span.records;
        const qint64 key = CalendarKey(rows[r][0]);
        if (key < 0)
            continue;
        if (first < 0 || key < first)
            first = key;
        if (last < 0 || key > last)
            last = key;
    }
    if (first >= 0) {
        span.first = DateTimeOfKey(first);
        span.last = DateTimeOfKey(last);
    }
    return span;
}

QString RecordSpanText(const RecordSpan& span)
{
    QString text = QCoreApplication::translate("RecordSpan", "Записей: %1").arg(span.records);
    if (span.first.isValid())
        text += QCoreApplication::translate("RecordSpan", ", с %1 по %2")
                    .arg(span.first.toString(kFormat), span.last.toString(kFormat));
    return text;
}
