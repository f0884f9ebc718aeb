// The list of table formats: every format known by each of its endings, the names a save
// writes, the dialogs' filters, the lists texts show, and a format that is not read
// refused by its name by every reader, however readable the bytes behind the name are.
#include "tablefile/InputTable.h"
#include "tablefile/TableFile.h"
#include "tablefile/TableFormats.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tablefile;

Q_DECLARE_METATYPE(TableFileKind)

namespace {

QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

TableRows Kept() { return {TableRow{QStringLiteral("kept"), QString(), QString()}}; }

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

class TestTableFormats : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private Q_SLOTS:
    void everyEndingNamesItsFormat()
    {
        QVERIFY(!TableFormats().empty());
        QCOMPARE(TableFormats().front().kind, TableFileKind::Tx1);
        for (const TableFormat& format : TableFormats()) {
            QCOMPARE(&FormatOf(format.kind), &format);
            QVERIFY(format.endings.size() > 0);
            QVERIFY2(!format.writable || format.write, *format.endings.begin());
            for (const char* ending : format.endings) {
                const QString lower = QStringLiteral("a") + QLatin1String(ending);
                QCOMPARE(TableFileKindOf(lower), format.kind);
                QCOMPARE(TableFileKindOf(lower.toUpper()), format.kind);
                // A name with any of the format's endings is written as chosen.
                QCOMPARE(SaveNameFor(format.kind, lower.toUpper()), lower.toUpper());
            }
            QCOMPARE(SaveNameFor(format.kind, QStringLiteral("a")), QStringLiteral("a") + *format.endings.begin());
        }
        // Any other ending is the first format's.
        QCOMPARE(TableFileKindOf(QStringLiteral("a.txt")), TableFileKind::Tx1);
        QCOMPARE(FormatByEnding(QStringLiteral("a.txt")), nullptr);
    }

    void dialogFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("save .tx1") << SaveDialogFilter(TableFileKind::Tx1) << "*.tx1 (*.tx1)";
        QTest::newRow("open .tx1") << OpenDialogFilter(TableFileKind::Tx1) << ".tx1 (*.tx1)";
        QTest::newRow("export") << SaveDialogFilter(TableFileKind::Xlsx) << "Документ Excel (*.xlsx *.xls)";
    }
    void dialogFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QCOMPARE(filter, expected);
    }

    void lists_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("expected");
        QTest::newRow("read") << FormatEndingList(IsReadable, ListWord::Or) << ".tx1 или .csv";
        QTest::newRow("written") << FormatEndingList(IsWritable, ListWord::Or) << ".tx1, .csv или .xlsx";
        QTest::newRow("all") << FormatEndingList(AnyFormat, ListWord::And) << ".tx1, .csv и .xlsx";
        QTest::newRow("not read") << FormatNameList(IsUnreadable, ListWord::And) << "книги .xlsx";
    }
    void lists()
    {
        QFETCH(QString, list);
        QFETCH(QString, expected);
        QCOMPARE(list, expected);
    }

    // Text a ".tx1" reader would take, under a name whose format is not read: each
    // reader refuses it by that format's name, writes nothing and keeps its rows.
    void unreadFormatRefusedByName_data()
    {
        QTest::addColumn<QString>("name");
        for (const TableFormat& format : TableFormats()) {
            if (format.readable)
                continue;
            for (const char* ending : format.endings)
                QTest::addRow("%s", ending) << QStringLiteral("table") + QLatin1String(ending);
        }
    }
    void unreadFormatRefusedByName()
    {
        QFETCH(QString, name);
        QTemporaryDir here;
        const QString path = here.filePath(name);
        QVERIFY(WriteBytes(path, "a,b,c\r\n\"01.02.2015 10:20:30\",\"12,5\",ацетон\r\n"));
        const QString expected =
            QStringLiteral("Cannot open file \"%1\". Workbooks are written, not read; open a .tx1 or .csv file.")
                .arg(path);

        TableRows rows = Kept();
        QString error;
        QVERIFY(!ReadTableFile(path, rows, &error));
        QCOMPARE(error, expected);
        QCOMPARE(rows, Kept());

        InputTable input;
        error.clear();
        QVERIFY(!ReadInputTable(path, &input, &error));
        QCOMPARE(error, expected);
        QVERIFY(input.rows.empty());

        error.clear();
        QVERIFY(!ConvertTableFile(path, here.filePath(QStringLiteral("out.csv")), &error));
        QCOMPARE(error,
                 QStringLiteral("Cannot open file \"%1\". Workbooks are written, not read; convert from a .tx1 "
                                "or .csv file.")
                     .arg(path));
        QCOMPARE(Entries(here.path()), QStringList{name});
    }

    // Every format written is read back by the readers where it is read, each by its name.
    void writtenFormatsRoundTrip()
    {
        const TableRows rows{
            {QStringLiteral("Дата"), QStringLiteral("Концентрация"), QStringLiteral("Компонент")},
            {QStringLiteral("01.02.2015 10:20:30"), QStringLiteral("12,5 (Порог 1)"), QStringLiteral("пары ДТ")}};
        for (const TableFormat& format : TableFormats()) {
            if (!format.writable)
                continue;
            const QString path = dir_.filePath(QStringLiteral("round") + *format.endings.begin());
            QString error;
            QVERIFY2(WriteTableFile(path, rows, &error), qPrintable(error));
            if (!format.readable)
                continue;
            TableRows back;
            QVERIFY2(ReadTableFile(path, back, &error), qPrintable(error));
            QCOMPARE(back, rows);
        }
    }
};

QTEST_GUILESS_MAIN(TestTableFormats)
#include "test_table_formats.moc"
