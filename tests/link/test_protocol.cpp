// The frame format: CRC-16/MODBUS, the read request, the simulator's request check,
// the reply layout and its check, how a download learns the instrument's framing, and
// the received texts.
#include "link/FramingJudge.h"
#include "link/Protocol.h"
#include "link/potok.h"

#include <QtTest>

namespace {
// 128 data bytes that differ with seed.
QByteArray Data(int seed)
{
    // The array starts uninitialized because the loop writes the whole of it. Seed 1 begins 13,
    // 20, 27 and seed 2 begins 26, 33, 40: at the same index the two differ by 13 modulo 256, so
    // their blocks share no byte.
    QByteArray data(128, Qt::Uninitialized);
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 7 + seed * 13);
    return data;
}
// MakeReply receives a bare pointer and no length, so data must hold the full 128 bytes of a
// block.
QByteArray ReplyOf(const QByteArray& data) { return MakeReply(reinterpret_cast<const uint8_t*>(data.constData())); }
QByteArray UnframedReplyOf(const QByteArray& data)
{
    return MakeUnframedReply(reinterpret_cast<const uint8_t*>(data.constData()));
}
// 133 bytes of line noise.
QByteArray Noise(int seed)
{
    // 133 is the length of a real reply, so noise has to be told apart by its content, not its
    // size. Seed 1 starts with 3B and seed 2 with 98; neither is the address byte 01.
    QByteArray noise(133, Qt::Uninitialized);
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 151 + seed * 97) ^ 0x5A);
    return noise;
}
// The reply with its checksum recomputed over whatever its first 131 bytes now hold.
QByteArray Reframed(QByteArray reply)
{
    // 131 is 3 header bytes plus 128 data bytes. The checksum goes in low byte first, so the reply
    // must already be 133 bytes long. It is taken by value, which leaves the caller's array as it
    // was.
    const uint16_t crc = ModbusCrc16(reinterpret_cast<const uint8_t*>(reply.constData()), 131);
    reply[131] = char(crc & 0xFF);
    reply[132] = char(crc >> 8);
    return reply;
}
}  // namespace

// Qt Test runs a slot once per row of its _data partner. QFETCH looks a column up by the name and
// type given to addColumn, so the two must change together.
class TestProtocol : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void crc_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("crc");
        QTest::newRow("check string") << QByteArray("123456789") << 0x4B37;
        // With nothing to sum, the result is the start value FFFF.
        QTest::newRow("no bytes") << QByteArray() << 0xFFFF;
        // On the wire 653C travels low byte first, as the 3C 65 that ends the 0,0 request in
        // request_data.
        QTest::newRow("request 0,0 head") << QByteArray::fromHex("014100000080") << 0x653C;
        // Since the sum starts from FFFF and not from zero, a single 00 byte still changes it.
        QTest::newRow("one zero byte") << QByteArray(1, '\0') << 0x40BF;
    }
    void crc()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, crc);
        QCOMPARE(int(ModbusCrc16(reinterpret_cast<const uint8_t*>(bytes.constData()), uint8_t(bytes.size()))), crc);
    }

    void crcCountIsEightBit()
    {
        // 256 bytes do not fit the count: only what the count holds is summed.
        QByteArray bytes(300, 'x');
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
        QCOMPARE(ModbusCrc16(p, 255), ModbusCrc16(p, uint8_t(255)));
        QCOMPARE(ModbusCrc16(p, 0), uint16_t(0xFFFF));
    }

    void request_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("half");
        QTest::addColumn<QByteArray>("bytes");
        // The start address is page * 256 + half * 128, high byte first: page 1, half 0 gives 01
        // 00, and page 255, half 1 gives FF 80. Then comes the count, 00 80 for 128 bytes. The
        // checksum stands in a literal of its own, which joins the one before it.
        QTest::newRow("0,0") << 0 << 0
                             << QByteArray::fromHex("014100000080"
                                                    "3C65");
        QTest::newRow("0,1") << 0 << 1
                             << QByteArray::fromHex("014100800080"
                                                    "3D8D");
        QTest::newRow("1,0") << 1 << 0
                             << QByteArray::fromHex("014101000080"
                                                    "3D99");
        QTest::newRow("255,1") << 255 << 1
                               << QByteArray::fromHex("0141FF800080"
                                                      "0D99");
    }
    void request()
    {
        QFETCH(int, page);
        QFETCH(int, half);
        QFETCH(QByteArray, bytes);
        const auto r = MakeReadRequest(page, half);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(r.data()), 8), bytes);
        // Starting from -1, a parser that left its outputs untouched could not pass for page 0,
        // half 0.
        int p = -1, h = -1;
        QVERIFY(ParseReadRequest(r.data(), &p, &h));
        QCOMPARE(p, page);
        QCOMPARE(h, half);
    }

    void badRequests_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("value");
        QTest::newRow("address") << 0 << 0x02;
        QTest::newRow("function") << 1 << 0x03;
        // The low address byte is 00 for half 0 and 80 for half 1; 40 would start a read in the
        // middle of a half.
        QTest::newRow("unaligned start") << 3 << 0x40;
        QTest::newRow("count high") << 4 << 0x01;
        QTest::newRow("count low") << 5 << 0x40;
        QTest::newRow("crc low") << 6 << 0x00;
        QTest::newRow("crc high") << 7 << 0x00;
    }
    void badRequests()
    {
        QFETCH(int, index);
        QFETCH(int, value);
        auto r = MakeReadRequest(7, 1);
        // The value must differ from what the 7,1 request holds at that index, or the request
        // would stay valid. The checksum is not recomputed after the change.
        r[size_t(index)] = uint8_t(value);
        int p = 0, h = 0;
        QVERIFY(!ParseReadRequest(r.data(), &p, &h));
    }

    void reply()
    {
        uint8_t data[128];
        for (int i = 0; i < 128; ++i)
            data[i] = uint8_t(i * 7 + 3);
        const QByteArray r = MakeReply(data);
        // 3 header bytes, 128 data bytes and 2 checksum bytes make 133. The third header byte, 80,
        // is the data length 128 in hex.
        QCOMPARE(r.size(), 133);
        QCOMPARE(r.left(3), QByteArray::fromHex("014180"));
        QCOMPARE(ReplyData(r), QByteArray(reinterpret_cast<const char*>(data), 128));
        const uint16_t crc = ModbusCrc16(reinterpret_cast<const uint8_t*>(r.constData()), 131);
        QCOMPARE(uint8_t(r[131]), uint8_t(crc & 0xFF));
        QCOMPARE(uint8_t(r[132]), uint8_t(crc >> 8));
    }

    void framedReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("framed");
        const QByteArray good = ReplyOf(Data(1));
        // The lambda writes to a copy, so good stays intact for the rows that follow.
        auto changed = [&](int at, char value) {
            QByteArray r = good;
            r[at] = value;
            return r;
        };
        QTest::newRow("instrument's reply") << good << true;
        QTest::newRow("empty block") << ReplyOf(QByteArray(128, char(0xFF))) << true;
        QTest::newRow("no checksum (00 00)") << UnframedReplyOf(Data(1)) << false;
        QTest::newRow("one data bit flipped") << changed(60, char(good[60] ^ 0x01)) << false;
        QTest::newRow("checksum bytes swapped") << good.left(131) + good.mid(132, 1) + good.mid(131, 1) << false;
        // The checksum covers the header too, so a wrong header with a checksum to
        // match is still no reply of this instrument.
        QTest::newRow("address 02, checksum matching") << Reframed(changed(0, 0x02)) << false;
        QTest::newRow("function 42, checksum matching") << Reframed(changed(1, 0x42)) << false;
        // The third byte is not itself compared with 80: a reply with 7F there passes once the
        // checksum agrees with it.
        QTest::newRow("byte count other than 80") << Reframed(changed(2, 0x7F)) << true;
        QTest::newRow("132 bytes") << good.left(132) << false;
        // The first 133 bytes are a good reply, so this row shows that the length must match
        // exactly and is not just a minimum.
        QTest::newRow("134 bytes") << good + QByteArray(1, '\0') << false;
    }
    void framedReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, framed);
        QCOMPARE(IsFramedReply(reply), framed);
    }

    // A download learns the framing from the replies to its first request: "F" a reply
    // carrying its checksum, "U" the same block without one ("Ux" with other trailing
    // bytes), "F2" and "U2" another block, "N1" and "N2" noise.
    void framingJudge_data()
    {
        // A reply with a fitting checksum settles the framing at once, and later replies without
        // one are then refused. Otherwise the first reply is asked for again, and the framing is
        // settled as unframed when the same data arrives twice. From then on replies are accepted
        // without comparison, even N1.
        QTest::addColumn<QStringList>("replies");
        QTest::addColumn<QStringList>("verdicts");
        QTest::addColumn<QString>("learned");  // framed, unframed or unknown at the end
        QTest::newRow("framing instrument") << QStringList{"F", "F2"} << QStringList{"accept", "accept"} << "framed";
        QTest::newRow("framing instrument, a damaged reply later")
            << QStringList{"F", "N1", "U2", "F2"} << QStringList{"accept", "checksum", "checksum", "accept"}
            << "framed";
        QTest::newRow("framing instrument, first reply noise")
            << QStringList{"N1", "F"} << QStringList{"again", "accept"} << "framed";
        QTest::newRow("framing instrument, first two replies noise")
            << QStringList{"N1", "N2", "F"} << QStringList{"again", "disagree", "accept"} << "framed";
        QTest::newRow("no checksum: the same reply twice")
            << QStringList{"U", "U", "U2", "N1"} << QStringList{"again", "accept", "accept", "accept"} << "unframed";
        QTest::newRow("no checksum, first reply noise")
            << QStringList{"N1", "U", "U"} << QStringList{"again", "disagree", "accept"} << "unframed";
        // Without a checksum the trailing bytes are the instrument's business: only the data counts.
        QTest::newRow("no checksum, trailing bytes that change")
            << QStringList{"U", "Ux"} << QStringList{"again", "accept"} << "unframed";
        // The third reply matches the first with noise in between, while in the row N1, U, U it
        // matches the second. The judge therefore has to compare with earlier replies, not just
        // with the latest or the first.
        QTest::newRow("no checksum, noise after the first")
            << QStringList{"U", "N1", "U"} << QStringList{"again", "disagree", "accept"} << "unframed";
        QTest::newRow("nothing twice alike")
            << QStringList{"N1", "N2", "U"} << QStringList{"again", "disagree", "disagree"} << "unknown";
    }
    void framingJudge()
    {
        QFETCH(QStringList, replies);
        QFETCH(QStringList, verdicts);
        QFETCH(QString, learned);
        const QMap<QString, QByteArray> bytes{
            {"F", ReplyOf(Data(1))},
            {"F2", ReplyOf(Data(2))},
            {"U", UnframedReplyOf(Data(1))},
            {"U2", UnframedReplyOf(Data(2))},
            {"Ux", UnframedReplyOf(Data(1)).left(131) + QByteArray::fromHex("1234")},
            {"N1", Noise(1)},
            {"N2", Noise(2)},
        };
        // Verdicts are turned into words so that a failed comparison prints something readable.
        const QMap<FramingJudge::Verdict, QString> names{
            {FramingJudge::Verdict::Accept, "accept"},
            {FramingJudge::Verdict::AskAgain, "again"},
            {FramingJudge::Verdict::BadChecksum, "checksum"},
            {FramingJudge::Verdict::Disagree, "disagree"},
        };
        FramingJudge judge;
        QStringList got;
        int news = 0;
        // One judge sees the whole sequence, because a verdict depends on the replies before it.
        for (const QString& r : replies) {
            got << names.value(judge.Judge(bytes.value(r)));
            // The flag is asked for after each verdict and added up, so news reported twice would
            // show as 2.
            news += judge.TakeUnframedNews();
        }
        QCOMPARE(got, verdicts);
        // Framed() is consulted only once Known() is true; before that the answer is "unknown".
        QCOMPARE(judge.Known() ? (judge.Framed() ? "framed" : "unframed") : QString("unknown"), learned);
        // The log hears of an instrument without a checksum once.
        QCOMPARE(news, learned == "unframed" ? 1 : 0);
    }

    void receivedText_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("page 1") << 256 << QStringLiteral("Получено: 256 Байт");
        QTest::newRow("page 16") << 4096 << QStringLiteral("Получено: 4096 Байт");
        // A page is 256 bytes. Up to 4096 the text counts bytes, and from page 17 on it counts
        // units of 1024: 4352 / 1024 is 4.25, shown as 4.
        QTest::newRow("page 17") << 4352 << QStringLiteral("Получено: 4 KБ");
        QTest::newRow("page 20") << 5120 << QStringLiteral("Получено: 5 KБ");
        QTest::newRow("page 100") << 25600 << QStringLiteral("Получено: 25 KБ");
        QTest::newRow("page 256") << 65536 << QStringLiteral("Получено: 64 KБ");
    }
    void receivedText()
    {
        QFETCH(int, bytes);
        QFETCH(QString, text);
        // Strings compare by character code, so a Cyrillic look-alike in place of the Latin K
        // would fail here.
        QCOMPARE(potok::ReceivedText(bytes), text);
        // The K is Latin, the Б Cyrillic.
        if (text.contains(u'K'))
            QVERIFY(text.contains(QChar(0x0411)));
    }
};

QTEST_GUILESS_MAIN(TestProtocol)
#include "test_protocol.moc"
