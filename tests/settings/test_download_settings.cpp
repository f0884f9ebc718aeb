// What a download takes from settings.ini: the port as written, the rate and the
// retries as integers, each with its default; and the texts the port dialog and the
// log at start-up show, with the same defaults.
#include "settings/DownloadSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestDownloadSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void read_data()
    {
        QTest::addColumn<QByteArray>("file");  // empty: no settings.ini at all
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("retries");
        QTest::addColumn<QString>("baudText");  // the rate as shown
        QTest::newRow("no file") << QByteArray() << "COM1" << 9600 << 0 << "9600";
        QTest::newRow("all three") << QByteArray("[Port]\r\nAddr=COM3\r\nBaudRate=115200\r\nRetries=2\r\n") << "COM3"
                                   << 115200 << 2 << "115200";
        QTest::newRow("names in any case")
            << QByteArray("[port]\r\naddr=/dev/ttyUSB0\r\nbaudrate=19200\r\nRETRIES=1\r\n") << "/dev/ttyUSB0" << 19200
            << 1 << "19200";
        QTest::newRow("retries absent") << QByteArray("[Port]\r\nAddr=COM2\r\n") << "COM2" << 9600 << 0 << "9600";
        QTest::newRow("retries negative") << QByteArray("[Port]\r\nRetries=-3\r\n") << "COM1" << 9600 << 0 << "9600";
        QTest::newRow("retries not a number")
            << QByteArray("[Port]\r\nRetries=twice\r\n") << "COM1" << 9600 << 0 << "9600";
        QTest::newRow("retries in hex") << QByteArray("[Port]\r\nRetries=0x3\r\n") << "COM1" << 9600 << 3 << "9600";
        QTest::newRow("rate not a number")
            << QByteArray("[Port]\r\nBaudRate=fast\r\n") << "COM1" << 9600 << 0 << "fast";
        // Present but empty is an empty name (which opens nothing), not the default.
        QTest::newRow("empty port name") << QByteArray("[Port]\r\nAddr=\r\n") << "" << 9600 << 0 << "9600";
        QTest::newRow("other section") << QByteArray("[Other]\r\nRetries=4\r\n[Port]\r\nBaudRate=4800\r\n") << "COM1"
                                       << 4800 << 0 << "4800";
    }
    void read()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, port);
        QFETCH(int, baud);
        QFETCH(int, retries);
        QFETCH(QString, baudText);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        if (!file.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        const DownloadSettings s = ReadDownloadSettings(path);
        QCOMPARE(s.portName, port);
        QCOMPARE(s.baud, baud);
        QCOMPARE(s.retries, retries);
        const PortSettingTexts shown = ReadPortSettingTexts(path);
        QCOMPARE(shown.portName, port);
        QCOMPARE(shown.baud, baudText);
    }
};

QTEST_GUILESS_MAIN(TestDownloadSettings)
#include "test_download_settings.moc"
