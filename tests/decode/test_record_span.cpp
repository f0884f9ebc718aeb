// The record count and time span logged after a download: which date-time texts count
// toward the span, and that the earliest and latest are found by time, not by text.
#include "common/ArchiveFacts.h"
#include "decode/RecordSpan.h"

#include <QtTest>

class TestRecordSpan : public QObject {
    Q_OBJECT

    static TableRows Table(const QStringList& dateTimes)
    {
        TableRows rows{HeaderRow()};
        for (const QString& text : dateTimes)
            rows.push_back({text, QStringLiteral("12"), QStringLiteral("ацетон")});
        return rows;
    }

private Q_SLOTS:
    void span_data()
    {
        QTest::addColumn<QStringList>("dateTimes");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("text");
        const QString none;
        QTest::newRow("across years, unsorted")
            << QStringList{"05.01.2016 00:00:00", "31.12.2015 23:59:59", "01.02.2016 10:20:30"} << 3
            << "Записей: 3, с 31.12.2015 23:59:59 по 01.02.2016 10:20:30";
        QTest::newRow("one record") << QStringList{"29.02.2016 12:00:00"} << 1
                                    << "Записей: 1, с 29.02.2016 12:00:00 по 29.02.2016 12:00:00";
        // What the instrument may write off the calendar counts as a record, not as time.
        QTest::newRow("off the calendar")
            << QStringList{"45.01.2016 00:00:00", "29.02.2015 12:00:00", "01.13.2016 00:00:00",
                           "01.01.2016 24:00:00", "01.01.2016 23:60:00", "00.01.2016 00:00:00"}
            << 6 << "Записей: 6";
        QTest::newRow("not a date-time") << QStringList{"1.01.2016 00:00:00",
                                                        "01-01-2016 00:00:00",
                                                        "01.01.2016T00:00:00",
                                                        "01.01.2016 00:00:0x",
                                                        "01.01.2016 00:00:00 ",
                                                        "٠١.٠١.٢٠١٦ ٠٠:٠٠:٠٠",
                                                        "",
                                                        "07.03.2017 08:09:10"}
                                         << 8 << "Записей: 8, с 07.03.2017 08:09:10 по 07.03.2017 08:09:10";
        QTest::newRow("no records") << QStringList{} << 0 << "Записей: 0";
    }
    void span()
    {
        QFETCH(QStringList, dateTimes);
        QFETCH(int, records);
        QFETCH(QString, text);
        const RecordSpan span = SpanOfRecords(Table(dateTimes));
        QCOMPARE(span.records, records);
        QCOMPARE(RecordSpanText(span), text);
        if (span.first.isValid())
            QCOMPARE(span.first.timeSpec(), Qt::UTC);
    }

    // The blank row a table without records keeps is not a record.
    void blankRowIsNoRecord()
    {
        TableRows rows{HeaderRow(), {QString(), QString(), QString()}};
        QCOMPARE(SpanOfRecords(rows).records, 0);
    }
};

QTEST_GUILESS_MAIN(TestRecordSpan)
#include "test_record_span.moc"
