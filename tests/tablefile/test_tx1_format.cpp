// The ".tx1" text: field scanning, line ends, encodings, quoting, round trips.
#include "tablefile/CsvFormat.h"
#include "tablefile/TableFile.h"
#include "tablefile/TextCodec.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTest>

// Checks the ".tx1" reader and writer from both sides: bytes with the rows they must read as, rows
// with the exact bytes they must be written as, and a round trip that joins the two. Each _data
// slot fills a table whose columns the test slot of the same name fetches by name, so names and
// types must agree between them. The macro lets a QVariant hold TableRows, which those columns
// rely on. The code page is compared with the system's codec, and random bytes go through the
// readers.
Q_DECLARE_METATYPE(TableRows)

namespace {

QByteArray Cp1251(const QString& text)
{
    QByteArray out;
    tablefile::AppendCp1251(out, text);
    return out;
}

// Writes no mark; the callers prepend it. Each UTF-16 code unit becomes two bytes: Д, U+0414,
// gives 04 14 in big-endian order and 14 04 in little-endian.
QByteArray Utf16(const QString& text, bool bigEndian)
{
    QByteArray out;
    for (const QChar ch : text) {
        const char hi = char(ch.unicode() >> 8), lo = char(ch.unicode() & 0xFF);
        out.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
    }
    return out;
}

TableRow Row(const QString& a, const QString& b = {}, const QString& c = {}) { return {a, b, c}; }

const QString kHeader0 = QStringLiteral("Дата");
const QString kHeader1 = QStringLiteral("Концентрация");
const QString kHeader2 = QStringLiteral("Компонент");

}  // namespace

class TestTx1Format : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decode_data();
    void decode();
    void encode_data();
    void encode();
    void roundTrip_data();
    void roundTrip();
    void cp1251MatchesSystemCodec();
    void garbageNeverBreaksReaders();
};

void TestTx1Format::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TableRows>("rows");

    const QString header = kHeader0 + u',' + kHeader1 + u',' + kHeader2 + QStringLiteral("\r\n");
    const TableRow headerRow = Row(kHeader0, kHeader1, kHeader2);

    QTest::newRow("empty file") << QByteArray() << TableRows{};
    QTest::newRow("single line") << QByteArray("a,b,c\r\n") << TableRows{Row("a", "b", "c")};
    QTest::newRow("last line without line end")
        << QByteArray("a,b,c\r\nd,e,f") << TableRows{Row("a", "b", "c"), Row("d", "e", "f")};
    QTest::newRow("lone LF") << QByteArray("a\nb\n") << TableRows{Row("a"), Row("b")};
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << TableRows{Row("a"), Row("b")};
    QTest::newRow("mixed line ends") << QByteArray("a\r\nb\rc\nd") << TableRows{Row("a"), Row("b"), Row("c"), Row("d")};
    // CR and LF pair up in that order alone. Here LF ends the line a and the CR after it ends an
    // empty line, hence the blank row in the middle.
    QTest::newRow("LF CR is two line ends") << QByteArray("a\n\rb") << TableRows{Row("a"), Row(""), Row("b")};
    QTest::newRow("empty line inside") << QByteArray("a\r\n\r\nb\r\n") << TableRows{Row("a"), Row(""), Row("b")};
    QTest::newRow("line of two commas") << QByteArray(",,\r\n") << TableRows{Row("", "", "")};
    QTest::newRow("header and a line of two commas")
        << Cp1251(header + QStringLiteral(",,\r\n")) << TableRows{headerRow, Row("", "", "")};
    QTest::newRow("comma inside quotes") << QByteArray("\"a,b\",c\r\n") << TableRows{Row("a,b", "c")};
    // In the closing run of three quotes the first two are one literal quote and the third ends
    // the field.
    QTest::newRow("doubled quotes") << QByteArray("\"say \"\"hi\"\"\",x") << TableRows{Row("say \"hi\"", "x")};
    QTest::newRow("a lone quote cell") << QByteArray("\"\"\"\",x") << TableRows{Row("\"", "x")};
    QTest::newRow("empty quoted field") << QByteArray("\"\",b") << TableRows{Row("", "b")};
    // A blank ends a bare field just as a comma does, so two words fill two cells. This is why
    // EncodeTx1 has to quote a cell with a space.
    QTest::newRow("bare text with a space") << QByteArray("ab cd,ef\r\n") << TableRows{Row("ab", "cd", "ef")};
    QTest::newRow("four fields") << QByteArray("a,b,c,d\r\n") << TableRows{Row("a", "b", "c")};
    QTest::newRow("one field") << QByteArray("a\r\n") << TableRows{Row("a")};
    // A line end closes an open quote: the comma and the space stay in the cell, and x still
    // starts its own row. A quoted cell therefore can't carry a line end.
    QTest::newRow("unclosed quote") << QByteArray("\"abc, def\r\nx") << TableRows{Row("abc, def"), Row("x")};
    QTest::newRow("unclosed quote after doubled") << QByteArray("\"a\"\"b") << TableRows{Row("a\"b")};
    QTest::newRow("trailing comma") << QByteArray("a,") << TableRows{Row("a", "")};
    QTest::newRow("comma then blanks ends the line") << QByteArray("a, ") << TableRows{Row("a")};
    QTest::newRow("blanks around fields") << QByteArray("  a ,\t b  ,c  ") << TableRows{Row("a", "b", "c")};
    // The literal is split because a hex escape takes all the hex digits that follow: \x01a would
    // be one character, 0x1a. The UTF-8 mark before a,b below is split for the same reason.
    QTest::newRow("control characters skipped") << QByteArray("\x01"
                                                              "a\x1f,b")
                                                << TableRows{Row("a", "b")};
    QTest::newRow("text after a closing quote") << QByteArray("\"ab\"cd,e") << TableRows{Row("ab", "cd", "e")};
    QTest::newRow("blanks only") << QByteArray("   \t\r\n") << TableRows{Row("")};
    QTest::newRow("decoded row") << Cp1251(QStringLiteral("\"01.02.2015 10:20:30\",\"12,5 (Порог 1)\",\"пары ДТ\"\r\n"))
                                 << TableRows{Row(QStringLiteral("01.02.2015 10:20:30"),
                                                  QStringLiteral("12,5 (Порог 1)"), QStringLiteral("пары ДТ"))};

    // Without a mark, bytes that are not valid UTF-8 are read as windows-1251. Дата is C4 E0 F2 E0
    // there: C4 opens a two-byte UTF-8 sequence, but E0 can't continue it.
    QTest::newRow("windows-1251 without a mark") << Cp1251(header) << TableRows{headerRow};
    QTest::newRow("UTF-8 without a mark") << header.toUtf8() << TableRows{headerRow};
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF") + header.toUtf8() << TableRows{headerRow};
    QTest::newRow("UTF-8 mark, ASCII only") << QByteArray("\xEF\xBB\xBF"
                                                          "a,b")
                                            << TableRows{Row("a", "b")};
    QTest::newRow("UTF-16LE mark") << QByteArray("\xFF\xFE") + Utf16(header, false) << TableRows{headerRow};
    QTest::newRow("UTF-16BE mark") << QByteArray("\xFE\xFF") + Utf16(header, true) << TableRows{headerRow};
    QTest::newRow("mark only") << QByteArray("\xEF\xBB\xBF") << TableRows{};
    // Valid UTF-8 except for one byte: the whole file is windows-1251.
    QTest::newRow("almost UTF-8") << QStringLiteral("ацетон,").toUtf8() + Cp1251(QStringLiteral("ё"))
                                  << TableRows{Row(tablefile::DecodeCp1251(QStringLiteral("ацетон").toUtf8()),
                                                   QStringLiteral("ё"))};
}

void TestTx1Format::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TableRows, rows);
    QCOMPARE(DecodeTx1(bytes), rows);
}

// The rules the writer must keep: CR LF after each row, the last included, and two commas even
// when cells are empty. A cell with a comma, a quote, a space or a control character goes in
// quotes.
void TestTx1Format::encode_data()
{
    QTest::addColumn<TableRows>("rows");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("no rows") << TableRows{} << QByteArray();
    QTest::newRow("bare cells") << TableRows{Row("a", "b", "c")} << QByteArray("a,b,c\r\n");
    QTest::newRow("empty cells") << TableRows{Row("", "", "")} << QByteArray(",,\r\n");
    QTest::newRow("decoded row, comma separator")
        << TableRows{Row("01.02.2015 10:20:30", "12,5", QStringLiteral("ацетон"))}
        << Cp1251(QStringLiteral("\"01.02.2015 10:20:30\",\"12,5\",ацетон\r\n"));
    QTest::newRow("mark and failure") << TableRows{Row("x", QStringLiteral("12.5 (Порог 1)"), QStringLiteral("Отказ"))}
                                      << Cp1251(QStringLiteral("x,\"12.5 (Порог 1)\",Отказ\r\n"));
    QTest::newRow("quote doubled") << TableRows{Row("a\"b")} << QByteArray("\"a\"\"b\",,\r\n");
    // DecodeTx1 skips a bare control character and takes a bare tab for a blank, so the quotes are
    // what preserves both.
    QTest::newRow("control character and tab")
        << TableRows{Row("a\x01", "b\tc", "d")} << QByteArray("\"a\x01\",\"b\tc\",d\r\n");
    QTest::newRow("characters above the space stay bare")
        << TableRows{Row("a;b", "(c)", QStringLiteral("№«»"))} << Cp1251(QStringLiteral("a;b,(c),№«»\r\n"));
    QTest::newRow("header row") << TableRows{Row(kHeader0, kHeader1, kHeader2)}
                                << Cp1251(kHeader0 + u',' + kHeader1 + u',' + kHeader2 + "\r\n");
    // One cell outside the code page switches the whole file to UTF-8, so Дата in the first row
    // changes its bytes too.
    QTest::newRow("cell windows-1251 cannot hold: UTF-8 with a mark")
        << TableRows{Row(kHeader0), Row(QStringLiteral("✓ ок"))}
        << QByteArray("\xEF\xBB\xBF") + (kHeader0 + QStringLiteral(",,\r\n\"✓ ок\",,\r\n")).toUtf8();
    // These windows-1251 bytes would read back as UTF-8 or as a mark.
    QTest::newRow("windows-1251 that looks like UTF-8")
        << TableRows{Row(QStringLiteral("Рђ"))} << QByteArray("\xEF\xBB\xBF") + QStringLiteral("Рђ,,\r\n").toUtf8();
    // я and ю are FF and FE in windows-1251, the same two bytes as the UTF-16LE mark.
    QTest::newRow("windows-1251 that starts like a mark")
        << TableRows{Row(QStringLiteral("яю"))} << QByteArray("\xEF\xBB\xBF") + QStringLiteral("яю,,\r\n").toUtf8();
}

void TestTx1Format::encode()
{
    QFETCH(TableRows, rows);
    QFETCH(QByteArray, bytes);
    QCOMPARE(EncodeTx1(rows), bytes);
}

void TestTx1Format::roundTrip_data()
{
    QTest::addColumn<TableRows>("rows");

    // Holds the characters that quoting and scanning act on, plus letters and signs that
    // windows-1251 has. CR and LF are left out: a line end ends the row even inside quotes, so
    // such a cell could not come back unchanged.
    const QString alphabet = QStringLiteral("ab1 ,\"\t\x01\x1f;.:()-_абвгдеёжзЁЯ№«»€");
    // Gives n rows counting the header, the others with cells of 0 to 7 characters; the fixed seed
    // repeats the same table on each run. extra is added to the very last cell: when empty, the
    // table stays within windows-1251; with 中 the whole file has to be UTF-8.
    auto randomRows = [&](int n, quint32 seed, const QString& extra) {
        QRandomGenerator random(seed);
        TableRows rows;
        rows.push_back(Row(kHeader0, kHeader1, kHeader2));
        for (int r = 1; r < n; ++r) {
            TableRow row;
            for (std::size_t c = 0; c < row.size(); ++c) {
                QString cell;
                const int length = random.bounded(8);
                for (int i = 0; i < length; ++i)
                    cell.append(alphabet.at(random.bounded(alphabet.size())));
                row.Set(c, cell);
            }
            rows.push_back(row);
        }
        rows.back().Set(2, rows.back()[2] + extra);
        return rows;
    };
    QTest::newRow("header only") << TableRows{Row(kHeader0, kHeader1, kHeader2)};
    QTest::newRow("header and an empty row") << TableRows{Row(kHeader0, kHeader1, kHeader2), Row("", "", "")};
    QTest::newRow("last row with an empty last cell") << TableRows{Row(kHeader0, kHeader1, kHeader2), Row("a", "", "")};
    QTest::newRow("last row with only a last cell") << TableRows{Row("", "", "z")};
    QTest::newRow("spaces around cells") << TableRows{Row(" a", "b ", "  ")};
    QTest::newRow("1000 random rows, windows-1251") << randomRows(1000, 1, {});
    QTest::newRow("1000 random rows, UTF-8") << randomRows(1000, 2, QStringLiteral("中"));
    TableRows columns;  // a column that repeats, one that never does, one that stops repeating
    for (int r = 0; r < 6000; ++r)
        columns.push_back(Row(QString::number(r % 7), QStringLiteral("%1 с").arg(r), QString::number(r < 100 ? 1 : r)));
    QTest::newRow("repeating and unique columns") << columns;
    // The character is a surrogate pair: two QChars that must become a single four-byte UTF-8
    // sequence and come back as the same two.
    QTest::newRow("character outside the BMP") << TableRows{Row(QStringLiteral("😀"), "x")};
}

void TestTx1Format::roundTrip()
{
    QFETCH(TableRows, rows);
    const TableRows back = DecodeTx1(EncodeTx1(rows));
    // A failed QCOMPARE returns from the slot, so the indexing below starts with equal sizes and
    // stays in range.
    QCOMPARE(back.size(), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        QCOMPARE(back[r], rows[r]);
}

void TestTx1Format::cp1251MatchesSystemCodec()
{
    // The codec is looked up by name at run time; where Qt can't supply it, the decoder is invalid
    // and the test stops at the next check.
    QStringDecoder system("windows-1251");
    QVERIFY(system.isValid());
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, char(b));
        const QString ours = tablefile::DecodeCp1251(byte);
        QCOMPARE(ours.size(), 1);
        // 0x98 has no character in the code page; ours keeps it as U+0098.
        if (b != 0x98)
            QCOMPARE(ours, system.decode(byte));
        QVERIFY(tablefile::Cp1251CanEncode(ours));
        QCOMPARE(Cp1251(ours), byte);
    }
    QVERIFY(!tablefile::Cp1251CanEncode(QStringLiteral("✓")));
    // ß is U+00DF, which fits in a byte, yet DF in windows-1251 is Я; a small code point alone
    // must not count as encodable.
    QVERIFY(!tablefile::Cp1251CanEncode(QStringLiteral("ß")));
}

// Random bytes rich in the characters the scanners act on: any file must read without
// fault (the sanitizer build checks each access), one row per line.
void TestTx1Format::garbageNeverBreaksReaders()
{
    // Besides quotes, commas, blanks and line ends it has the bytes of the UTF-8 and UTF-16 marks,
    // D0 B0, which is а in UTF-8, and C0, which valid UTF-8 never contains.
    const QByteArray alphabet("\",\r\n \t\x01\xEF\xBB\xBF\xFF\xFE\xD0\xB0\xC0"
                              "a");
    QRandomGenerator random(7);
    for (int i = 0; i < 3000; ++i) {
        QByteArray bytes;
        const int length = random.bounded(40);
        for (int k = 0; k < length; ++k)
            bytes.append(random.bounded(4) == 0 ? char(random.bounded(256))
                                                : alphabet.at(random.bounded(alphabet.size())));
        const TableRows rows = DecodeTx1(bytes);
        // An upper bound, not an exact count: CR LF is two bytes but one line end, so a, CR LF, b
        // has two rows against a limit of three. The 1 is for a last line without a line end.
        QVERIFY(qsizetype(rows.size()) <= bytes.count('\r') + bytes.count('\n') + 1);
        (void)tablefile::DecodeCsv(bytes);
    }
}

QTEST_APPLESS_MAIN(TestTx1Format)
#include "test_tx1_format.moc"
