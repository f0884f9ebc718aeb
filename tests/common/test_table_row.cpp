// A table row keeps its cells compact, and every cell reads back exactly the text put in,
// whatever mix of packed and plain cells the row holds.
#include "common/TableRow.h"

#include <QTest>

#include <string>

// Qt Test runs these slots in the order declared. cellsReadBackAsWritten runs once for each row
// filled in by the slot of the same name ending in _data.
class TestTableRow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cellsReadBackAsWritten_data();
    void cellsReadBackAsWritten();
    void cellsChangedInAnyOrder();
    void packedFromBytes();
    void packedDateTimes();
};

// Values in a row follow the order of the addColumn calls, and QFETCH finds them by column name
// and type, so a new column needs a value in every row here.
void TestTableRow::cellsReadBackAsWritten_data()
{
    QTest::addColumn<QString>("dateTime");
    QTest::addColumn<QString>("concentration");
    QTest::addColumn<QString>("substance");
    // Whether the date-time and the concentration are kept packed (the memory a large
    // table needs rests on the decoder's shapes packing).
    QTest::addColumn<bool>("datePacks");
    QTest::addColumn<bool>("concentrationPacks");
    // clang-format off
    // Packed shapes.
    QTest::newRow("decoder's row") << "01.02.2013 03:04:05" << "123,4" << "ацетон" << true << true;
    // Packing goes by the shape of the text, not by the calendar: day 99 and hour 99 pack as well.
    QTest::newRow("digits out of the calendar") << "99.99.9999 99:99:99" << "0" << "" << true << true;
    QTest::newRow("dot, mark 1") << "31.12.2028 23:59:59" << "6553.5 (Порог 1)" << "толуол" << true << true;
    // A date-time of zeros still counts as packed, so its packed value must differ from 0, which
    // means "not packed". Five digits pack here; the six of 123456 below do not.
    QTest::newRow("mark 2, no tenth") << "00.00.0000 00:00:00" << "99999 (Порог 2)" << "x" << true << true;
    QTest::newRow("failure") << "15.06.2020 12:00:00" << "Отказ" << "пары ДТ" << true << true;
    // The written tenth has to survive: "5,0" must not come back as "5".
    QTest::newRow("zero tenth written") << "15.06.2020 12:00:00" << "5,0" << "a" << true << true;
    // Near the shapes: kept as text.
    QTest::newRow("3-digit day") << "255.15.2028 63:63:63" << "12" << "a" << false << true;
    QTest::newRow("date alone, two decimals") << "01.02.2013" << "1,25" << "a" << false << false;
    QTest::newRow("blank around") << " 01.02.2013 03:04:05" << "12 " << "a" << false << false;
    // Packed as a number, "05" would come back as "5"; as text it keeps its zero.
    QTest::newRow("leading zero") << "01/02/2013 03:04:05" << "05" << "a" << false << false;
    QTest::newRow("six digits") << "01.02.2013 03:04:05" << "123456" << "a" << true << false;
    QTest::newRow("separator, no digit") << "01.02.2013 03:04:05" << "12," << "a" << true << false;
    QTest::newRow("mark without number") << "Дата" << " (Порог 1)" << "Компонент" << false << false;
    QTest::newRow("other mark") << "01.02.2013 03:04:05" << "12 (Порог 3)" << "a" << true << false;
    QTest::newRow("failure with number") << "01.02.2013 03:04:05" << "1 Отказ" << "a" << true << false;
    QTest::newRow("negative") << "01.02.2013 03:04:05" << "-1" << "a" << true << false;
    QTest::newRow("all empty") << "" << "" << "" << false << false;
    QTest::newRow("only middle") << "" << "Концентрация" << "" << false << false;
    QTest::newRow("only first") << "Дата" << "" << "" << false << false;
    // Half a surrogate pair is not valid UTF-16 and would be replaced on a trip through UTF-8, so
    // the cell must hold the code unit itself.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QString(QChar(0xDC00)) << "a" << false << false;
    // clang-format on
}

void TestTableRow::cellsReadBackAsWritten()
{
    QFETCH(QString, dateTime);
    QFETCH(QString, concentration);
    QFETCH(QString, substance);
    QFETCH(bool, datePacks);
    QFETCH(bool, concentrationPacks);
    const QString texts[] = {dateTime, concentration, substance};
    const TableRow row(dateTime, concentration, substance);
    QCOMPARE(row.PackedDateTime() != 0, datePacks);
    // A second row answers for the concentration, as SetPacked returns whether the text took a
    // packed form. The temporary UTF-16 string lives to the end of the full expression, so its
    // pointer holds during the call.
    TableRow probe;
    QCOMPARE(probe.SetPacked(1, concentration.toStdU16String().data(), std::size_t(concentration.size())),
             concentrationPacks);
    for (std::size_t c = 0; c < row.size(); ++c) {
        QCOMPARE(row[c], texts[c]);
        CellScratch scratch;
        QCOMPARE(row.View(c, scratch).toString(), texts[c]);
        QCOMPARE(row.IsEmpty(c), texts[c].isEmpty());
    }
    const TableRow copy = row;
    QVERIFY(copy == row);
    // If the copy shared its cells with row, Set would change both and the two would still compare
    // equal.
    TableRow other = row;
    other.Set(2, substance + QStringLiteral("!"));
    QVERIFY(other != row);
}

// Each cell set after the others, to packed and plain texts, in every order: a cell
// never disturbs its neighbours.
void TestTableRow::cellsChangedInAnyOrder()
{
    // Both lists mix packed texts, plain ones and an empty one; the four loops make 4 x 4 x 4 x 4
    // = 256 cases, with moves from packed to plain and back.
    const QStringList dates{"01.02.2013 03:04:05", "Дата", "", "1.2.2013"};
    const QStringList concentrations{"12,5 (Порог 2)", "abc", "", "Отказ"};
    for (const QString& d0 : dates)
        for (const QString& c0 : concentrations)
            for (const QString& d1 : dates)
                for (const QString& c1 : concentrations) {
                    TableRow row(d0, c0, QStringLiteral("s"));
                    row.Set(0, d1);
                    QCOMPARE(row[0], d1);
                    QCOMPARE(row[1], c0);
                    row.Set(1, c1);
                    QCOMPARE(row[0], d1);
                    QCOMPARE(row[1], c1);
                    row.Set(0, d0);
                    QCOMPARE(row[0], d0);
                    QCOMPARE(row[1], c1);
                    QCOMPARE(row[2], QStringLiteral("s"));
                    // A row that went through several changes must equal one built directly from
                    // the same texts, so its history may not show in the comparison.
                    QVERIFY(row == TableRow(d0, c1, QStringLiteral("s")));
                }
}

// A file's bytes pack only when they are plain ASCII of a packed shape; anything else
// leaves the row as it was, for the caller to decode.
void TestTableRow::packedFromBytes()
{
    TableRow row(QStringLiteral("Дата"), QStringLiteral("old"), QStringLiteral("s"));
    const std::string date = "01.02.2013 03:04:05";
    QVERIFY(row.SetPacked(0, date.data(), date.size()));
    QCOMPARE(row[0], QString::fromStdString(date));
    QCOMPARE(row[1], QStringLiteral("old"));
    // The letters of the mark are bytes above 0x7F, so the text is refused although its digits and
    // brackets fit the shape.
    const std::string cp1251Mark = "12 (\xCF\xEE\xF0\xEE\xE3 1)";
    QVERIFY(!row.SetPacked(1, cp1251Mark.data(), cp1251Mark.size()));
    QCOMPARE(row[1], QStringLiteral("old"));
    const std::u16string utf16 = u"7.5 (Порог 1)";
    QVERIFY(row.SetPacked(1, utf16.data(), utf16.size()));
    QCOMPARE(row[1], QStringLiteral("7.5 (Порог 1)"));
    QCOMPARE(row[0], QString::fromStdString(date));
    // The bytes that column 0 accepted above are refused for column 2, and the substance stays.
    QVERIFY(!row.SetPacked(2, date.data(), date.size()));
    QCOMPARE(row[2], QStringLiteral("s"));
}

void TestTableRow::packedDateTimes()
{
    const QString text = QStringLiteral("28.02.2024 13:45:06");
    const std::uint64_t packed = PackedDateTimeOf(text);
    QVERIFY(packed != 0);
    QCOMPARE(DateTimeTextOf(packed), text);
    QCOMPARE(TableRow(text, {}, {}).PackedDateTime(), packed);
    // Without the seconds the text is not of the packed shape, and 0 says so.
    QCOMPARE(PackedDateTimeOf(u"28.02.2024 13:45"), std::uint64_t(0));
    QCOMPARE(TableRow(QStringLiteral("x"), {}, {}).PackedDateTime(), std::uint64_t(0));
    QVERIFY(DateTimeTextOf(0).isEmpty());
}

QTEST_APPLESS_MAIN(TestTableRow)
#include "test_table_row.moc"
