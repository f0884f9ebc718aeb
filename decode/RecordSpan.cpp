#include "decode/RecordSpan.h"

#include <QCoreApplication>

namespace {
const QString kFormat = QStringLiteral("dd.MM.yyyy HH:mm:ss");

// Read as UTC: the instrument's clock knows no zone, and local time would drop the
// hour a clock change skips.
QDateTime ReadDateTime(const QString& text)
{
    if (text.size() != 19 || text[10] != u' ')
        return {};
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("dd.MM.yyyy"));
    const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}
}  // namespace

RecordSpan SpanOfRecords(const TableRows& rows)
{
    RecordSpan span;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (rows[r][0].isEmpty() && rows[r][1].isEmpty() && rows[r][2].isEmpty())
            continue;  // the blank row of a table without records
        ++span.records;
        const QDateTime at = ReadDateTime(rows[r][0]);
        if (!at.isValid())
            continue;
        if (!span.first.isValid() || at < span.first)
            span.first = at;
        if (!span.last.isValid() || at > span.last)
            span.last = at;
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
