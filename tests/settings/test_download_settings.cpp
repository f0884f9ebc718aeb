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

    // The modem lines: 1 or 0, anything else as if absent; the trace: a file name, a
    // relative one in settings.ini's folder.
    void linesAndTrace_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<int>("dtr");  // -1: absent
        QTest::addColumn<int>("rts");
        QTest::addColumn<QString>("trace");  // "DIR/" stands for settings.ini's folder
        QTest::newRow("none") << QByteArray() << -1 << -1 << "";
        QTest::newRow("both raised") << QByteArray("Dtr=1\r\nRts=1\r\n") << 1 << 1 << "";
        QTest::newRow("both low") << QByteArray("DTR=0\r\nrts=0\r\n") << 0 << 0 << "";
        QTest::newRow("not 0 or 1") << QByteArray("Dtr=2\r\nRts=yes\r\n") << -1 << -1 << "";
        QTest::newRow("empty") << QByteArray("Dtr=\r\nRts=\r\nTrace=\r\n") << -1 << -1 << "";
        QTest::newRow("relative trace") << QByteArray("Trace=logs/trace.txt\r\n") << -1 << -1 << "DIR/logs/trace.txt";
        QTest::newRow("absolute trace") << QByteArray("Trace=/var/tmp/gas-trace.txt\r\n") << -1 << -1
                                        << "/var/tmp/gas-trace.txt";
    }
    void linesAndTrace()
    {
        QFETCH(QByteArray, keys);
        QFETCH(int, dtr);
        QFETCH(int, rts);
        QFETCH(QString, trace);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Port]\r\nAddr=COM3\r\n" + keys);
        f.close();
        const DownloadSettings s = ReadDownloadSettings(path);
        QCOMPARE(s.dtr ? int(*s.dtr) : -1, dtr);
        QCOMPARE(s.rts ? int(*s.rts) : -1, rts);
        QCOMPARE(s.trace, QString(trace).replace(QStringLiteral("DIR"), dir.path()));
    }
};

QTEST_GUILESS_MAIN(TestDownloadSettings)
#include "test_download_settings.moc"
