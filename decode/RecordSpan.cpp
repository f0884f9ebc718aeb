#include "decode/RecordSpan.h"

#include "common/DateTimeText.h"

#include <QCoreApplication>

namespace {
const QString kFormat = QStringLiteral("dd.MM.yyyy HH:mm:ss");

// A calendar date-time of the table's exact shape as a sortable number; -1 for any other
// text. Read by hand, not by Qt's date parser: this runs once a row on the window's
// thread after every download, and the parser takes microseconds a call (it asks the C
// library for the local zone each time).
qint64 CalendarKey(QStringView text)
{
    const std::optional<DateTimeFields> f = ReadDateTimeText(text);
    return f && IsOnCalendar(*f) ? CalendarKeyOf(*f) : -1;
}

// Read as UTC: the instrument's clock knows no zone, and local time would drop the
// hour a clock change skips.
QDateTime DateTimeOfKey(qint64 key)
{
    const DateTimeFields f = FieldsOfCalendarKey(key);
    return QDateTime(QDate(f.year, f.month, f.day), QTime(f.hour, f.minute, f.second), Qt::UTC);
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
        CellScratch scratch;
        const qint64 key = CalendarKey(rows[r].View(0, scratch));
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
