// The frame format: CRC-16/MODBUS, the read request, the simulator's request check,
// the reply layout and the received texts.
#include "link/Protocol.h"
#include "link/potok.h"
#include "settings/ComNames.h"

#include <QtTest>

class TestProtocol : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void crc_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("crc");
        QTest::newRow("check string") << QByteArray("123456789") << 0x4B37;
        QTest::newRow("no bytes") << QByteArray() << 0xFFFF;
        QTest::newRow("request 0,0 head") << QByteArray::fromHex("014100000080") << 0x653C;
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
        QTest::newRow("0,0") << 0 << 0 << QByteArray::fromHex("014100000080" "3C65");
        QTest::newRow("0,1") << 0 << 1 << QByteArray::fromHex("014100800080" "3D8D");
        QTest::newRow("1,0") << 1 << 0 << QByteArray::fromHex("014101000080" "3D99");
        QTest::newRow("255,1") << 255 << 1 << QByteArray::fromHex("0141FF800080" "0D99");
    }
    void request()
    {
        QFETCH(int, page);
        QFETCH(int, half);
        QFETCH(QByteArray, bytes);
        const auto r = MakeReadRequest(page, half);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(r.data()), 8), bytes);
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
        QCOMPARE(r.size(), 133);
        QCOMPARE(r.left(3), QByteArray::fromHex("014180"));
        QCOMPARE(ReplyData(r), QByteArray(reinterpret_cast<const char*>(data), 128));
        const uint16_t crc = ModbusCrc16(reinterpret_cast<const uint8_t*>(r.constData()), 131);
        QCOMPARE(uint8_t(r[131]), uint8_t(crc & 0xFF));
        QCOMPARE(uint8_t(r[132]), uint8_t(crc >> 8));
        QVERIFY(IsReplyLengthRight(133));
        QVERIFY(!IsReplyLengthRight(132));
        QVERIFY(!IsReplyLengthRight(134));
    }

    void receivedText_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("page 1") << 256 << QStringLiteral("Получено: 256 Байт");
        QTest::newRow("page 16") << 4096 << QStringLiteral("Получено: 4096 Байт");
        QTest::newRow("page 17") << 4352 << QStringLiteral("Получено: 4 KБ");
        QTest::newRow("page 20") << 5120 << QStringLiteral("Получено: 5 KБ");
        QTest::newRow("page 100") << 25600 << QStringLiteral("Получено: 25 KБ");
        QTest::newRow("page 256") << 65536 << QStringLiteral("Получено: 64 KБ");
    }
    void receivedText()
    {
        QFETCH(int, bytes);
        QFETCH(QString, text);
        QCOMPARE(potok::ReceivedText(bytes), text);
        // The K is Latin, the Б Cyrillic.
        if (text.contains(u'K'))
            QVERIFY(text.contains(QChar(0x0411)));
    }

    void portNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("device");
        QTest::newRow("COM1") << "COM1" << "/dev/ttyS0";
        QTest::newRow("COM32") << "COM32" << "/dev/ttyS31";
        QTest::newRow("COM33") << "COM33" << "/dev/ttyUSB0";
        QTest::newRow("com64") << "com64" << "/dev/ttyUSB31";
        QTest::newRow("COM65") << "COM65" << "/dev/ttyACM0";
        QTest::newRow("COM96") << "COM96" << "/dev/ttyACM31";
        QTest::newRow("COM0") << "COM0" << "";
        QTest::newRow("COM97") << "COM97" << "";
        QTest::newRow("COM03") << "COM03" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("path") << "/tmp/sim/tty" << "/tmp/sim/tty";
    }
    void portNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, device);
        QCOMPARE(DevicePathForPortName(name), device);
    }
};

QTEST_GUILESS_MAIN(TestProtocol)
#include "test_protocol.moc"
