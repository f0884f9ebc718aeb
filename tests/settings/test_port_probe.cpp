// The port probe over injected candidates: pseudo-terminals stand in for serial ports.
// Run with GA_HOLD_PORT=<device> the executable instead holds that port open until
// its standard input closes: the "other program" that has a port in use.
#include "settings/PortProbe.h"
#include "tests/support/HeldPort.h"
#include "tests/support/PseudoTerminal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

SerialPortFacts Facts(const QString& device, const QString& description = QString(),
                      std::optional<quint16> vendor = std::nullopt, std::optional<quint16> product = std::nullopt)
{
    SerialPortFacts facts;
    facts.device = device;
    facts.description = description;
    facts.vendorId = vendor;
    facts.productId = product;
    return facts;
}

// The lists are injected but the opener is the real TryOpenExclusive, so a test picks which
// devices are tried while each attempt is a real open. The initializer is positional and fills the
// first three members of ProbeSource. The adapters stay empty unless a test assigns them
// afterwards, as stableNames does.
ProbeSource Source(QList<PortCandidate> candidates, QList<SerialPortFacts> serialPorts)
{
    return ProbeSource{std::move(candidates), std::move(serialPorts), TryOpenExclusive};
}

// Tells whether anything was sent to the port, by reading one byte from the master side. The
// master must be non-blocking: with nothing to read, a blocking read would hang the test. A read
// error also counts as "no bytes", and a byte that is found is consumed.
bool MasterHasBytes(const PseudoTerminal& pty)
{
    char c;
    return ::read(pty.Master(), &c, 1) > 0;
}

}  // namespace

class TestPortProbe : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void findings();
    void rebuildsSection();
    void noFreePort();
    void refusedWriteKeepsList_data();
    void refusedWriteKeepsList();
    void systemCandidates();
    void stableNames();

private:
    // One folder serves all the tests, so each uses its own file names in it. Names such as
    // ttyMISSING, ttyGONE and ttyUNPLUGGED are never created: they stand for devices that are
    // absent.
    QTemporaryDir dir_;
};

// QtTest runs this once before the other tests and skips them if it fails, so they can use dir_
// without checking it again.
void TestPortProbe::initTestCase() { QVERIFY(dir_.isValid()); }

void TestPortProbe::findings()
{
    // Each terminal plays one role: free can be opened, held is in use by another process, linked
    // is reached through a symbolic link, and unnamed is known to the system but has no COM
    // candidate.
    PseudoTerminal free, held, linked, unnamed;
    QVERIFY(free.IsOpen() && held.IsOpen() && linked.IsOpen() && unnamed.IsOpen());
    // Needed by MasterHasBytes at the end of the test, where the expected outcome is that there is
    // nothing to read.
    fcntl(free.Master(), F_SETFL, O_NONBLOCK);
    // An ordinary file: the path exists, so it gets a row, but it is not a terminal and must be
    // refused. The temporary QFile creates it and closes it within the statement.
    const QString plainFile = dir_.filePath(QStringLiteral("ttyNOTSERIAL"));
    QFile(plainFile).open(QIODevice::WriteOnly);
    const QString link = dir_.filePath(QStringLiteral("ttyLINK"));
    QVERIFY(QFile::link(linked.Device(), link));

    // The holder has to be confirmed before the probe starts. If it had not yet got the port, COM6
    // would simply open and the test would fail for the wrong reason.
    HeldPort holder(held.Device());
    QVERIFY2(holder.Holding(), holder.Reply().constData());

    // COM4 is in both lists yet its device does not exist, which shows that a system entry alone
    // does not make a row. COM8 has no device at all. Six candidates minus these two, plus the
    // unnamed port, give five rows.
    const ProbeSource source =
        Source({{QStringLiteral("COM3"), free.Device()},
                {QStringLiteral("COM4"), dir_.filePath(QStringLiteral("ttyMISSING"))},
                {QStringLiteral("COM5"), plainFile},
                {QStringLiteral("COM6"), held.Device()},
                {QStringLiteral("COM7"), link},
                {QStringLiteral("COM8"), QString()}},
               {Facts(free.Device(), QStringLiteral("FT232R USB UART"), 0x0403, 0x6001),
                Facts(dir_.filePath(QStringLiteral("ttyMISSING")), QStringLiteral("gone")), Facts(held.Device()),
                Facts(linked.Device(), QStringLiteral("CP2102"), 0x10c4, std::nullopt),
                Facts(unnamed.Device(), QStringLiteral("no COM name"))});
    // Rows come in candidate order, followed by serial ports that no candidate reached, with an
    // empty name. The fixed indexes below rely on that order.
    const QList<PortDetails> rows = ProbePorts(source);

    QStringList names;
    for (const PortDetails& row : rows)
        names << row.name;
    // The missing device and the candidate without one are not rows at all.
    QCOMPARE(names, (QStringList{"COM3", "COM5", "COM6", "COM7", ""}));

    QVERIFY2(rows[0].opened, qPrintable(rows[0].whyNot));
    QCOMPARE(rows[0].device, free.Device());
    QCOMPARE(rows[0].description, QStringLiteral("FT232R USB UART"));
    // IDs are printed as four hexadecimal digits with leading zeros, so 0x0403 becomes "0403".
    QCOMPARE(UsbIdsText(rows[0]), QStringLiteral("0403:6001"));
    QCOMPARE(PortSummary(rows[0]), free.Device() + QStringLiteral(", FT232R USB UART, USB 0403:6001"));

    QVERIFY(!rows[1].opened);
    // No system entry matches this path, which is what separates "not a serial port" from the busy
    // port in the next row.
    QVERIFY(!rows[1].isSerialPort);
    QVERIFY(!rows[1].whyNot.isEmpty());

    // Held by the other process: left out, with the reason.
    QVERIFY(!rows[2].opened);
    QVERIFY(rows[2].isSerialPort);
    QVERIFY(!rows[2].whyNot.isEmpty());

    // A link and the node it points to are one port.
    QVERIFY2(rows[3].opened, qPrintable(rows[3].whyNot));
    QCOMPARE(rows[3].device, link);
    QCOMPARE(UsbIdsText(rows[3]), QStringLiteral("10c4:????"));

    // A port without a name is reported but not opened, as there is no name to list it under.
    QCOMPARE(rows[4].device, unnamed.Device());
    QVERIFY(!rows[4].opened);

    // Nothing was sent, and the port was closed again: it opens at once.
    QVERIFY(!MasterHasBytes(free));
    // TryOpenExclusive returns the reason for a failure, so an empty string means that the port
    // opened.
    QCOMPARE(TryOpenExclusive(free.Device()), QString());
}

// The old COM1 and COM2 entries must go and the rest of the file must stay, including an Addr that
// names a port no longer listed.
void TestPortProbe::rebuildsSection()
{
    PseudoTerminal com3, com10;
    QVERIFY(com3.IsOpen() && com10.IsOpen());
    const QString path = dir_.filePath(QStringLiteral("rebuild.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[COM-ports]\r\nCOM1=1\r\nCOM2=2\r\n\r\n[Port]\r\nAddr=COM7\r\nBaudRate=19200\r\n");
    // Closing flushes the buffered bytes to disk before the store looks at the file.
    file.close();

    SettingsStore store(path);
    const PortListResult result =
        RebuildPortList(store,
                        Source({{QStringLiteral("COM3"), com3.Device()},
                                {QStringLiteral("COM7"), dir_.filePath(QStringLiteral("ttyUNPLUGGED"))},
                                {QStringLiteral("COM10"), com10.Device()}},
                               {Facts(com3.Device()), Facts(com10.Device())}));

    QCOMPARE(result.error, QString());
    // The list follows the candidates, not the alphabet: sorted as text, COM10 would come before
    // COM3.
    QCOMPARE(result.listed, (QStringList{"COM3", "COM10"}));
    QCOMPARE(store.ReadSection(QStringLiteral("COM-ports")), (QStringList{"COM3", "COM10"}));
    // For a COM name the stored value is its number, so COM10 is written as "10".
    QCOMPARE(store.ReadString(QStringLiteral("COM-ports"), QStringLiteral("COM3"), QString()), QStringLiteral("3"));
    QCOMPARE(store.ReadString(QStringLiteral("COM-ports"), QStringLiteral("COM10"), QString()), QStringLiteral("10"));
    QCOMPARE(store.ReadString(QStringLiteral("Port"), QStringLiteral("Addr"), QString()), QStringLiteral("COM7"));
    QCOMPARE(store.ReadString(QStringLiteral("Port"), QStringLiteral("BaudRate"), QString()), QStringLiteral("19200"));
}

// Finding no port is a valid result, not an error: the old section is removed and the list is
// empty.
void TestPortProbe::noFreePort()
{
    const QString path = dir_.filePath(QStringLiteral("none.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Port]\r\nAddr=COM2\r\n\r\n[COM-ports]\r\nCOM1=1\r\n");
    file.close();

    SettingsStore store(path);
    const PortListResult result =
        RebuildPortList(store, Source({{QStringLiteral("COM1"), dir_.filePath(QStringLiteral("ttyGONE"))}}, {}));
    QCOMPARE(result.error, QString());
    QVERIFY(result.listed.isEmpty());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared as bytes: the COM-ports header and its key are gone, while the blank line before
    // them belongs to [Port] and stays.
    QCOMPARE(file.readAll(), QByteArray("[Port]\r\nAddr=COM2\r\n\r\n"));
}

void TestPortProbe::refusedWriteKeepsList_data()
{
    QTest::addColumn<QString>("layout");
    QTest::newRow("settings.ini is a folder") << "dir";
    QTest::newRow("its folder is a file") << "parent-file";
}

void TestPortProbe::refusedWriteKeepsList()
{
    QFETCH(QString, layout);
    QString path;
    if (layout == QLatin1String("dir")) {
        path = dir_.filePath(QStringLiteral("ro/settings.ini"));
        // Creates settings.ini itself as a folder, along with its parent, so no file can be opened
        // for writing at that path.
        QVERIFY(QDir().mkpath(path));
    } else {
        // The open creates an empty file, and the path below then treats that file as a folder, so
        // the settings file cannot be created there.
        QFile plain(dir_.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        path = dir_.filePath(QStringLiteral("plain/settings.ini"));
    }
    PseudoTerminal com3, com5;
    QVERIFY(com3.IsOpen() && com5.IsOpen());
    SettingsStore store(path);
    const PortListResult result =
        RebuildPortList(store,
                        Source({{QStringLiteral("COM3"), com3.Device()}, {QStringLiteral("COM5"), com5.Device()}},
                               {Facts(com3.Device()), Facts(com5.Device())}));
    QCOMPARE(result.error, QStringLiteral("Unable to write to ") + QFileInfo(path).absoluteFilePath());
    // The ports found are returned even though saving failed, so the caller still has a list to
    // work with.
    QCOMPARE(result.listed, (QStringList{"COM3", "COM5"}));
}

// Checks just the fixed candidate table and that an opener is set, so the outcome does not depend
// on which serial ports the machine has.
void TestPortProbe::systemCandidates()
{
    const ProbeSource source = SystemProbeSource();
    QCOMPARE(source.candidates.size(), 96);
    QCOMPARE(source.candidates.first().name, QStringLiteral("COM1"));
    QCOMPARE(source.candidates.first().device, QStringLiteral("/dev/ttyS0"));
    QCOMPARE(source.candidates.last().name, QStringLiteral("COM96"));
    QCOMPARE(source.candidates.last().device, QStringLiteral("/dev/ttyACM31"));
    QVERIFY(source.tryOpen);
}

// USB adapters go by their stable names: in the rows, in COM-ports (with the device each
// led to), and in the list of ports present. One that no COM name reaches is named and
// tried too; a stable name the settings file could misread keeps the COM name.
void TestPortProbe::stableNames()
{
    // com33 has both a COM name and an adapter, beyond has an adapter but no COM name, odd has a
    // stable name with an equals sign in it, and plain has no adapter.
    PseudoTerminal com33, beyond, odd, plain;
    QVERIFY(com33.IsOpen() && beyond.IsOpen() && odd.IsOpen() && plain.IsOpen());
    const QString byId = QStringLiteral("/dev/serial/by-id/");
    const QString ftdi = byId + QStringLiteral("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    const QString ch340 = byId + QStringLiteral("usb-1a86_USB_Serial-if00-port0");
    // Every adapter gets the same IDs and product text, so the rows differ by name, device, maker
    // and latency alone. No latency value means that it is unknown.
    auto adapter = [](const QString& stable, const QString& device, const QString& maker, std::optional<int> latency) {
        UsbAdapter a;
        a.stableName = stable;
        a.device = device;
        a.kernelName = QFileInfo(device).fileName();
        a.manufacturer = maker;
        a.product = QStringLiteral("USB UART");
        a.vendorId = 0x0403;
        a.productId = 0x6001;
        a.latencyTimerMs = latency;
        return a;
    };
    ProbeSource source = Source({{QStringLiteral("COM33"), com33.Device()},
                                 {QStringLiteral("COM34"), odd.Device()},
                                 {QStringLiteral("COM1"), plain.Device()}},
                                {Facts(com33.Device(), QStringLiteral("FT232R USB UART")), Facts(beyond.Device()),
                                 Facts(odd.Device()), Facts(plain.Device(), QStringLiteral("16550A"))});
    // The third stable name contains "=". As a key it would be cut at the first equals sign and
    // read back as the part ending in "usb-X_A", so that port has to stay COM34.
    source.adapters = {adapter(ftdi, com33.Device(), QStringLiteral("FTDI"), 16),
                       adapter(ch340, beyond.Device(), QString(), std::nullopt),
                       adapter(byId + QStringLiteral("usb-X_A=B-if00-port0"), odd.Device(), QString(), 1)};

    const QList<PortDetails> rows = ProbePorts(source);
    // Three candidates in their given order, then the adapter that none of them reached.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0].name, ftdi);
    QCOMPARE(rows[0].device, com33.Device());
    QCOMPARE(rows[0].description, QStringLiteral("FT232R USB UART"));  // the system's words first
    QCOMPARE(rows[0].manufacturer, QStringLiteral("FTDI"));
    QCOMPARE(rows[0].latencyTimerMs.value_or(-1), 16);
    QVERIFY2(rows[0].opened, qPrintable(rows[0].whyNot));
    QCOMPARE(rows[1].name, QStringLiteral("COM34"));
    // Only the name falls back to COM34; the adapter's other details still reach the row.
    QCOMPARE(rows[1].latencyTimerMs.value_or(-1), 1);
    QCOMPARE(rows[2].name, QStringLiteral("COM1"));
    QVERIFY(!rows[2].latencyTimerMs);
    QCOMPARE(rows[3].name, ch340);
    // The system entry for this port has no description, so the adapter's product text takes its
    // place.
    QCOMPARE(rows[3].description, QStringLiteral("USB UART"));
    QVERIFY2(rows[3].opened, qPrintable(rows[3].whyNot));
    QCOMPARE(AdapterText(rows[0]), QStringLiteral("FT232R USB UART, FTDI"));

    QCOMPARE(
        PortsPresent(rows),
        (QStringList{ftdi + QStringLiteral(" (") + com33.Device() + u')',
                     QStringLiteral("COM34 (") + odd.Device() + u')', QStringLiteral("COM1 (") + plain.Device() + u')',
                     ch340 + QStringLiteral(" (") + beyond.Device() + u')'}));

    const QString path = dir_.filePath(QStringLiteral("stable.ini"));
    SettingsStore store(path);
    // Probes the same ports a second time, so it also depends on the first ProbePorts having
    // released them.
    const PortListResult result = RebuildPortList(store, source);
    QCOMPARE(result.error, QString());
    QCOMPARE(result.listed, (QStringList{ftdi, QStringLiteral("COM34"), QStringLiteral("COM1"), ch340}));
    // A stable name has no COM number to store, so its value is the device path, while COM34 still
    // stores "34".
    QCOMPARE(store.ReadString(QStringLiteral("COM-ports"), ftdi, QString()), com33.Device());
    QCOMPARE(store.ReadString(QStringLiteral("COM-ports"), QStringLiteral("COM34"), QString()), QStringLiteral("34"));
    QCOMPARE(store.ReadString(QStringLiteral("COM-ports"), ch340, QString()), beyond.Device());

    // A listing opens nothing: a port this process holds still counts as present.
    source.tryOpen = nullptr;
    // Without an opener ProbePorts still builds the same names and devices, but leaves every row
    // marked as not opened.
    const QList<PortDetails> listed = ProbePorts(source);
    QCOMPARE(PortsPresent(listed), PortsPresent(rows));
    for (const PortDetails& row : listed)
        QVERIFY(!row.opened);
}

int main(int argc, char* argv[])
{
    // This check must come before the tests: the same executable is started again as the port
    // holder, and that process must hold the port rather than run the whole suite.
    if (IsHoldPortRun())
        return HoldPortMain(argc, argv);
    QCoreApplication app(argc, argv);
    TestPortProbe test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_port_probe.moc"
