// COM names to Linux devices: fixed by number, so names do not move as adapters come and go.
#include "settings/ComNames.h"

#include <QtTest>

// Checks the mapping between COM names, numbers and Linux devices, first against a table and then
// in both directions. Each row of devicePath_data holds one name with two expected results, the
// device from DevicePathForPortName and the number from PortNumberFromName. The two are
// independent: COM97 is number 97 without a device, while a path is its own device with number -1.
class TestComNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void devicePath_data();
    void devicePath();
    void numberRoundTrip();
};

void TestComNames::devicePath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("number");
    QTest::newRow("COM0 has no device") << "COM0"
                                        << "" << 0;
    // The rows sit on the edges of blocks of 32 numbers: COM33 is ttyUSB0 (33 - 33) and COM64 is
    // ttyUSB31 (64 - 33).
    QTest::newRow("COM1") << "COM1"
                          << "/dev/ttyS0" << 1;
    QTest::newRow("COM32") << "COM32"
                           << "/dev/ttyS31" << 32;
    QTest::newRow("COM33") << "COM33"
                           << "/dev/ttyUSB0" << 33;
    QTest::newRow("COM64") << "COM64"
                           << "/dev/ttyUSB31" << 64;
    QTest::newRow("COM65") << "COM65"
                           << "/dev/ttyACM0" << 65;
    QTest::newRow("COM96") << "COM96"
                           << "/dev/ttyACM31" << 96;
    QTest::newRow("COM97 has none") << "COM97"
                                    << "" << 97;
    QTest::newRow("COM255 has none") << "COM255"
                                     << "" << 255;
    QTest::newRow("COM256 has none") << "COM256"
                                     << "" << 256;
    QTest::newRow("letter case ignored") << "com3"
                                         << "/dev/ttyS2" << 3;
    QTest::newRow("leading zero is no COM name") << "COM03"
                                                 << "" << -1;
    QTest::newRow("blank is no COM name") << "COM 3"
                                          << "" << -1;
    QTest::newRow("trailing text") << "COM3x"
                                   << "" << -1;
    QTest::newRow("COM alone") << "COM"
                               << "" << -1;
    // Too large for a 32-bit int, so it must be refused and not wrap round to some other port.
    QTest::newRow("huge number") << "COM99999999999"
                                 << "" << -1;
    QTest::newRow("empty") << ""
                           << "" << -1;
    QTest::newRow("path used as it is") << "/dev/ttyUSB0"
                                        << "/dev/ttyUSB0" << -1;
    QTest::newRow("pty path") << "/dev/pts/7"
                              << "/dev/pts/7" << -1;
    QTest::newRow("relative path") << "./ttyFAKE/x"
                                   << "./ttyFAKE/x" << -1;
    QTest::newRow("other name") << "ttyUSB0"
                                << "" << -1;
}

void TestComNames::devicePath()
{
    QFETCH(QString, name);
    QFETCH(QString, device);
    QFETCH(int, number);
    QCOMPARE(DevicePathForPortName(name), device);
    QCOMPARE(PortNumberFromName(name), number);
}

void TestComNames::numberRoundTrip()
{
    // Goes past COM96, the last name with a device, because names and numbers must convert even
    // where no device exists.
    for (int n = 0; n <= 300; ++n)
        QCOMPARE(PortNumberFromName(PortNameForNumber(n)), n);
    // The round trip would also pass if both functions shared a wrong spelling, so one name is
    // compared literally.
    QCOMPARE(PortNameForNumber(10), QStringLiteral("COM10"));
}

QTEST_GUILESS_MAIN(TestComNames)
#include "test_com_names.moc"
