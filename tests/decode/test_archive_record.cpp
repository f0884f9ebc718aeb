// Archive lines to row texts. Expected concentrations are written with a comma and
// follow the system's separator at run time (the test runs under ru_RU and C).
#include "decode/ArchiveRecord.h"
#include "decode/LineDecoder.h"

#include <QLocale>
#include <QTest>

// The tables write each archive line as 16 hex digits, two for a byte, and the expected texts with
// a comma; WithSystemPoint turns that comma into the separator in force before comparing.
class TestArchiveRecord : public QObject {
    Q_OBJECT
    static QString WithSystemPoint(QString text) { return text.replace(u',', SystemDecimalPoint()); }

private Q_SLOTS:
    // Checks the separator against the locale that the test run was started with. With LC_ALL
    // unset or naming another language, neither branch applies and nothing is compared.
    void separatorFollowsEnvironment()
    {
        const QByteArray lc = qgetenv("LC_ALL");
        if (lc.startsWith("ru"))
            QCOMPARE(SystemDecimalPoint(), QChar(u','));
        else if (lc == "C" || lc.startsWith("en"))
            QCOMPARE(SystemDecimalPoint(), QChar(u'.'));
    }

    // The line is the bytes D2 04 45 1E 49 1C 1B 03. The first two are low byte first: 0x04D2 =
    // 1234 tenths. The low six bits of the next three give second 5, minute 30 and hour 9. 0x1C is
    // day 28; in 0x1B the low half is month 11 and the high half, 1, is added to 2013.
    void workedExampleFields()
    {
        const auto r = ParseArchiveLine(u"D204451E491C1B03");
        // QVERIFY leaves the slot when it fails, so the optional is read below only when it holds
        // a record.
        QVERIFY(r.has_value());
        QCOMPARE(r->ConcentrationTenths, 1234);
        QCOMPARE(r->Second, 5);
        QCOMPARE(r->Minute, 30);
        QCOMPARE(r->Hour, 9);
        QCOMPARE(r->Day, 28);
        QCOMPARE(r->Month, 11);
        QCOMPARE(r->Year, 2014);
        // The code is put together from the top two bits of 0x45, 0x1E and 0x49, which are 1, 0
        // and 1: 1 + 0 * 4 + 1 * 16 = 17.
        QCOMPARE(r->SubstanceCode, 17);
        QCOMPARE(r->Flags, 0x03);
    }

    // The expected texts come from the bytes by hand, not from the decoder, so a change in the bit
    // layout shows up here as a wrong text.
    void rows_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("dateTime");
        QTest::addColumn<QString>("concentration");
        QTest::addColumn<QString>("substance");

        QTest::newRow("worked example 1") << "D204451E491C1B03"
                                          << "28.11.2014 09:30:05"
                                          << "123,4 (Порог 2)"
                                          << "этанол";
        // The code here has one source: 0xC7 holds minute 7 in its low six bits and 3 in its top
        // two, and 3 * 4 = 12 is the code of the substance named below.
        QTest::newRow("worked example 2") << "7B002DC70E092301"
                                          << "09.03.2015 14:07:45"
                                          << "12,3 (Порог 1)"
                                          << "толуол";
        QTest::newRow("lower-case digits") << "d204451e491c1b03"
                                           << "28.11.2014 09:30:05"
                                           << "123,4 (Порог 2)"
                                           << "этанол";
        QTest::newRow("longer line: first 16 only") << "7B002DC70E092301 trailing text"
                                                    << "09.03.2015 14:07:45"
                                                    << "12,3 (Порог 1)"
                                                    << "толуол";
        // The last digit is E so that the line is not the empty marker. Flags 0xFE include bit
        // 0x04, so the failure word replaces the number 6553,5.
        QTest::newRow("all fields at maximum") << "FFFFFFFFFFFFFFFE"
                                               << "255.15.2028 63:63:63"
                                               << "Отказ"
                                               << "не определён";
        QTest::newRow("all zero") << "0000000000000000"
                                  << "00.00.2013 00:00:00"
                                  << "0"
                                  << "ацетон";
        // Only the upper-case marker means an empty record, so the same value in lower case is
        // decoded like any other line.
        QTest::newRow("lower-case marker is a record") << "ffffffffffffffff"
                                                       << "255.15.2028 63:63:63"
                                                       << "Отказ"
                                                       << "не определён";
        // Bit 0x04 wins over both threshold bits, and the 12,3 held in the first two bytes is not
        // shown.
        QTest::newRow("flags 07 failure") << "7B00000000000007"
                                          << "00.00.2013 00:00:00"
                                          << "Отказ"
                                          << "ацетон";
        QTest::newRow("flags 04 failure") << "7B00000000000004"
                                          << "00.00.2013 00:00:00"
                                          << "Отказ"
                                          << "ацетон";
        // With both threshold bits set the higher threshold alone is named.
        QTest::newRow("flags 03 threshold 2 only") << "7B00000000000003"
                                                   << "00.00.2013 00:00:00"
                                                   << "12,3 (Порог 2)"
                                                   << "ацетон";
        QTest::newRow("flags 02 threshold 2") << "7B00000000000002"
                                              << "00.00.2013 00:00:00"
                                              << "12,3 (Порог 2)"
                                              << "ацетон";
        // Bits from 0x08 up have no effect on the text: 08 and F8 leave the number bare, and F9
        // counts as 01.
        QTest::newRow("flags 08 bare") << "7B00000000000008"
                                       << "00.00.2013 00:00:00"
                                       << "12,3"
                                       << "ацетон";
        QTest::newRow("flags F8 bare") << "7B000000000000F8"
                                       << "00.00.2013 00:00:00"
                                       << "12,3"
                                       << "ацетон";
        QTest::newRow("flags F9 threshold 1") << "7B000000000000F9"
                                              << "00.00.2013 00:00:00"
                                              << "12,3 (Порог 1)"
                                              << "ацетон";
        QTest::newRow("6553,5") << "FFFF000000000000"
                                << "00.00.2013 00:00:00"
                                << "6553,5"
                                << "ацетон";
        // 0x000A is 10 tenths; a zero tenth is dropped, so the text is "1" and not "1,0".
        QTest::newRow("0A 00 gives 1") << "0A00000000000000"
                                       << "00.00.2013 00:00:00"
                                       << "1"
                                       << "ацетон";
        QTest::newRow("120 tenths gives 12") << "7800000000000000"
                                             << "00.00.2013 00:00:00"
                                             << "12"
                                             << "ацетон";
        QTest::newRow("1 tenth") << "0100000000000000"
                                 << "00.00.2013 00:00:00"
                                 << "0,1"
                                 << "ацетон";
        QTest::newRow("1000 tenths") << "E803000000000000"
                                     << "00.00.2013 00:00:00"
                                     << "100"
                                     << "ацетон";
        // Byte 2 gives 2 and byte 4 gives 1 * 16, so the code is 18, the first one past the named
        // substances.
        QTest::newRow("code 18 not determined") << "0000800040011100"
                                                << "01.01.2014 00:00:00"
                                                << "0"
                                                << "не определён";
        // Fields out of the calendar are written as they are, not refused or corrected: 0xC8 is
        // day 200, 0x1D gives month 13, and 0x28 gives hour 40.
        QTest::newRow("day 200, month 13, hour 40") << "00000A0B28C81D00"
                                                    << "200.13.2014 40:11:10"
                                                    << "0"
                                                    << "ацетон";
        QTest::newRow("month 0 year 2028") << "00000000000AF000"
                                           << "10.00.2028 00:00:00"
                                           << "0"
                                           << "ацетон";
    }
    // Takes each line through DecodeArchiveLine, which fills a whole row, and then through
    // ParseArchiveLine and FormatConcentration, so the two ways to the concentration text must
    // agree.
    void rows()
    {
        QFETCH(QString, line);
        QFETCH(QString, dateTime);
        QFETCH(QString, concentration);
        QFETCH(QString, substance);
        TableRow row;
        QCOMPARE(DecodeArchiveLine(line, SystemDecimalPoint(), row), LineKind::Row);
        QCOMPARE(row[0], dateTime);
        QCOMPARE(row[1], WithSystemPoint(concentration));
        QCOMPARE(row[2], substance);

        const auto record = ParseArchiveLine(line);
        QVERIFY(record.has_value());
        QCOMPARE(FormatConcentration(*record), WithSystemPoint(concentration));
        // replace() changes the string in place, so it works on a copy here. With the separator
        // passed in, the result must not depend on the system's.
        QCOMPARE(FormatConcentration(*record, u'.'), QString(concentration).replace(u',', u'.'));
    }

    // Near misses of a valid line. A sign or a 0x prefix is something common number parsers
    // accept, so each of the 16 characters has to be checked as an ASCII hex digit.
    void notRecords_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("empty") << "";
        QTest::newRow("15 characters") << "D204451E491C1B0";
        QTest::newRow("G among the 16") << "D204451E491C1B0G";
        QTest::newRow("G first") << "G204451E491C1B03";
        QTest::newRow("space among the 16") << "D204451E 91C1B03";
        QTest::newRow("leading space") << " D204451E491C1B03";
        QTest::newRow("closing line") << "System info";
        QTest::newRow("Cyrillic С looks like C") << "D204451E491С1B03";
        QTest::newRow("full-width D") << "Ｄ204451E491C1B03";
        QTest::newRow("sign") << "+204451E491C1B03";
        QTest::newRow("0x prefix") << "0xD204451E491C1B";
    }
    void notRecords()
    {
        QFETCH(QString, line);
        QVERIFY(!ParseArchiveLine(line).has_value());
        // The row starts with texts of its own, so the last comparison can tell a row left alone
        // from one that was cleared or half filled.
        TableRow row{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        QCOMPARE(DecodeArchiveLine(line, u',', row), LineKind::NotRecord);
        // The extra parentheses keep the commas inside the braces from being taken as separate
        // arguments of the macro.
        QCOMPARE(row, (TableRow{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    }

    void neverReadsPastTheEnd()
    {
        // A view on the first 15 characters of a valid line must not see the 16th.
        const QString text = QStringLiteral("D204451E491C1B03");
        // The missing digit lies in memory right behind the view, so code that ignored the view's
        // length would find 16 valid digits and return a record.
        QVERIFY(!ParseArchiveLine(QStringView(text).left(15)).has_value());
        QVERIFY(ParseArchiveLine(QStringView(text).left(16)).has_value());
    }

    // The marker is compared as a whole line and by case: a trailing space or a seventeenth F is
    // enough to make it something else, although longer lines are otherwise read by their first 16
    // characters.
    void emptyMarker_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("empty");
        QTest::newRow("marker") << "FFFFFFFFFFFFFFFF" << true;
        QTest::newRow("lower case") << "ffffffffffffffff" << false;
        QTest::newRow("trailing space") << "FFFFFFFFFFFFFFFF " << false;
        QTest::newRow("17 F") << "FFFFFFFFFFFFFFFFF" << false;
        QTest::newRow("15 F") << "FFFFFFFFFFFFFFF" << false;
        QTest::newRow("one E") << "FFFFFFFFFFFFFFFE" << false;
    }
    void emptyMarker()
    {
        QFETCH(QString, line);
        QFETCH(bool, empty);
        QCOMPARE(IsEmptyRecordLine(line), empty);
        TableRow row;
        // The kind is checked only for being Empty or not, because the other lines differ among
        // themselves: 15 F are too few for a record, while 17 F parse as one.
        const LineKind kind = DecodeArchiveLine(line, u',', row);
        if (empty)
            QCOMPARE(kind, LineKind::Empty);
        else
            QVERIFY(kind != LineKind::Empty);
        // The marker itself still parses, every field at its maximum.
        if (line == u"FFFFFFFFFFFFFFFF")
            QCOMPARE(ParseArchiveLine(line)->Flags, 0xFF);
    }

    void substanceNames()
    {
        // The position in this array is the code, so the order matters as much as the spelling.
        const char16_t* const names[] = {u"ацетон",     u"бензин",    u"бензол",   u"гексан",        u"дихлорэтан",
                                         u"изобутилен", u"изопентан", u"н-пентан", u"керосин",       u"о-ксилол",
                                         u"пары ДТ",    u"сольвент",  u"толуол",   u"трихлорэтилен", u"уайт-спирит",
                                         u"нефть",      u"фенол",     u"этанол"};
        for (int code = 0; code < 18; ++code)
            QCOMPARE(SubstanceName(code), QString::fromUtf16(names[code]));
        // Three pairs of bits can give codes up to 63; 64 and -1 cannot come from a line but must
        // still get a name and not an index outside the names.
        for (int code : {18, 19, 42, 63, 64, -1})
            QCOMPARE(SubstanceName(code), QStringLiteral("не определён"));
    }

    void substanceCodeBits()
    {
        // Each pair of top bits lands in its own place of the code.
        QCOMPARE(ParseArchiveLine(u"0000C00000000000")->SubstanceCode, 0x03);  // byte 2
        QCOMPARE(ParseArchiveLine(u"000000C000000000")->SubstanceCode, 0x0C);  // byte 3
        QCOMPARE(ParseArchiveLine(u"00000000C0000000")->SubstanceCode, 0x30);  // byte 4
        // The top bits of 3F, BF and 7F are 0, 2 and 1, which makes 2 * 4 + 1 * 16 = 0x18, while
        // the low six bits, all set, belong to the time.
        QCOMPARE(ParseArchiveLine(u"00003FBF7F000000")->SubstanceCode, 0x18);  // low bits do not leak in
    }
};

QTEST_GUILESS_MAIN(TestArchiveRecord)
#include "test_archive_record.moc"
