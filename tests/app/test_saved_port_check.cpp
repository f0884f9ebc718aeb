// At start-up: the port saved last, when its device is not there, is named in the log
// with the ports that are.
#include "app/SavedPortCheck.h"

#include <QTemporaryFile>
#include <QtTest>

namespace {
// Checks the note against made-up port lists, so no serial hardware takes part. Port builds one
// entry of such a list, note_data pairs lists with a saved name, and note compares the whole text
// that SavedPortNote returns. An empty text means there is nothing to report.
PortDetails Port(const QString& name, const QString& device, bool serial = true)
{
    PortDetails port;
    port.name = name;
    port.device = device;
    port.isSerialPort = serial;
    return port;
}
}  // namespace

class TestSavedPortCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void note_data()
    {
        QTest::addColumn<QString>("saved");  // "EXISTING" stands for a file that is there
        QTest::addColumn<QList<PortDetails>>("ports");
        QTest::addColumn<QString>("note");
        const QString stable = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
        // COM2 is marked as not a serial port, and the expected note leaves it out.
        const QList<PortDetails> two{Port(stable, QStringLiteral("/dev/ttyUSB1")),
                                     Port(QStringLiteral("COM1"), QStringLiteral("/dev/ttyS0")),
                                     Port(QStringLiteral("COM2"), QStringLiteral("/dev/ttyS1"), false)};
        QTest::newRow("adapter gone, others there")
            << "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_B00000-if00-port0" << two
            << "Порт /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_B00000-if00-port0 не найден (адаптер отключён?). "
               "Сейчас подключены: "
                + stable + " (/dev/ttyUSB1), COM1 (/dev/ttyS0).";
        QTest::newRow("COM name of a missing device")
            << "COM64" << QList<PortDetails>()
            << "Порт COM64 не найден (адаптер отключён?). Последовательных портов сейчас нет.";
        QTest::newRow("there") << "EXISTING" << two << "";
        // Unlike COM64 above, this name gets no note, although neither has a device in its list.
        QTest::newRow("a name without a device") << "COM300" << two << "";
        QTest::newRow("no name") << "" << two << "";
    }
    void note()
    {
        QFETCH(QString, saved);
        QFETCH(QList<PortDetails>, ports);
        QFETCH(QString, note);
        QTemporaryFile existing;
        // The real name is known only now. The file is deleted together with `existing`, which
        // therefore has to live until the comparison is done.
        if (saved == QLatin1String("EXISTING")) {
            QVERIFY(existing.open());
            saved = existing.fileName();
        }
        QCOMPARE(SavedPortNote(saved, ports), note);
    }
};

QTEST_GUILESS_MAIN(TestSavedPortCheck)
#include "test_saved_port_check.moc"
