// Who holds a port: the processes with it open, found in /proc (a child process of this
// test keeping a pseudo-terminal open, and a fake /proc for the services), and the log
// line that names them and says what to do about ModemManager and brltty.
#include "link/DownloadMessages.h"
#include "link/PortHolders.h"
#include "link/QtSerialPort.h"
#include "tests/support/HeldPort.h"
#include "tests/support/PseudoTerminal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The command name the kernel keeps for this executable (at most 15 bytes).
QString OwnCommandName() { return QFileInfo(QCoreApplication::applicationFilePath()).fileName().left(15); }

// A /proc of processes (pid, command name, the files each has open).
struct FakeProc {
    // The tree is deleted together with this member, so a path from Root() is good only while the
    // FakeProc lives.
    QTemporaryDir dir;
    // Writes one process as a pid directory holding comm and fd, the layout of the real /proc. It
    // stops at the first step that fails and leaves what was already made. A pid given twice with
    // files fails, because fd/3 already exists.
    bool Add(qint64 pid, const QString& comm, const QStringList& files)
    {
        const QString base = dir.filePath(QString::number(pid));
        if (!QDir().mkpath(base + QStringLiteral("/fd")))
            return false;
        QFile file(base + QStringLiteral("/comm"));
        // The newline is there because the kernel ends comm with one. The buffered text reaches
        // the disk when file closes on return, before a test can read the tree.
        if (!file.open(QIODevice::WriteOnly) || file.write(comm.toUtf8() + '\n') < 0)
            return false;
        // Numbering starts at 3, after the standard streams: "/dev/null,/dev/ttyUSB0" becomes fd/3
        // and fd/4. The links may dangle, since QFile::link does not need its target to exist;
        // what counts is the path each link holds.
        for (qsizetype i = 0; i < files.size(); ++i)
            if (!QFile::link(files[i], base + QStringLiteral("/fd/%1").arg(i + 3)))
                return false;
        return true;
    }
    QString Root() const { return dir.path(); }
};

// Used here only as text in links and results; claims() never opens it, so no adapter has to be
// plugged in.
const QString kDevice = QStringLiteral("/dev/ttyUSB0");
const QString kOther = QStringLiteral("/dev/ttyUSB1");

}  // namespace

class TestPortHolders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The real /proc: a child of this test holding a pseudo-terminal.
    void childHolds_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("byLink");
        QTest::newRow("plain open") << "plain" << false;
        QTest::newRow("through QSerialPort") << "serial" << false;
        // The kernel follows the link on opening, so /proc shows the terminal's real path. The
        // child is therefore found under pty.Device(), although it was given another name.
        QTest::newRow("opened by a link") << "plain" << true;
    }
    void childHolds()
    {
        QFETCH(QString, how);
        QFETCH(bool, byLink);
        // The second terminal is the control: nobody opens its device, so the search must find no
        // holder for it even while the child holds the first.
        PseudoTerminal pty, other;
        QVERIFY(pty.IsOpen() && other.IsOpen());
        QTemporaryDir dir;
        QString opened = pty.Device();
        if (byLink) {
            opened = dir.filePath(QStringLiteral("tty-link"));
            QVERIFY(QFile::link(pty.Device(), opened));
        }
        // Nobody yet (this process's own files do not count).
        QFile own(pty.Device());
        // This stays open to the end of the test, so the single holder expected further down also
        // shows that this process is left out when another one is found.
        QVERIFY(own.open(QIODevice::ReadWrite));
        QVERIFY(FindPortHolders(pty.Device()).isEmpty());

        HeldPort holder(opened, how);
        // The search has to wait for this check: a child that has not opened the port yet would
        // not be in /proc as its holder.
        QVERIFY(holder.Holding());
        const QList<PortHolder> holders = FindPortHolders(pty.Device());
        QCOMPARE(holders.size(), 1);
        QCOMPARE(holders[0].pid, holder.Pid());
        // The child is this same executable run again, see main(), so its command name is our own.
        // A file named test_port_holders would appear as test_port_holde, cut to 15 characters.
        QCOMPARE(holders[0].program, OwnCommandName());
        QVERIFY(FindPortHolders(other.Device()).isEmpty());
    }

    // A port another program opened through QSerialPort does not open here: the log line
    // names that program and its process id.
    void busyPortNamesItsHolder()
    {
        PseudoTerminal pty;
        QVERIFY(pty.IsOpen());
        // It has to be "serial": QSerialPort takes the port exclusively, and that makes the second
        // open fail. A plain open of a terminal does not keep others out.
        HeldPort holder(pty.Device(), QStringLiteral("serial"));
        QVERIFY(holder.Holding());
        const OpenResult opened = QtSerialPort::OpenDevice(pty.Device(), 19200);
        QVERIFY(!opened.port);
        QCOMPARE(opened.failure, OpenFailure::Busy);
        QCOMPARE(opened.holders.size(), 1);
        QCOMPARE(opened.holders[0].pid, holder.Pid());
        // The two-string arg() fills %1 and %2 in one pass and leaves %3 for the pid. The device
        // path appears once, without brackets, as the port has no other name here.
        QCOMPARE(messages::SetUpFailureDetail(opened, false),
                 QStringLiteral("Порт %1, 19200 бод: порт занят другой программой: %2 (pid %3).")
                     .arg(pty.Device(), OwnCommandName())
                     .arg(holder.Pid()));
    }

    // Through a fake /proc: who holds /dev/ttyUSB0, who is only suspected, and what the
    // log line says about each.
    void claims_data()
    {
        // True stands for a port that is there but refuses to open, false for one that is missing.
        // The same processes can be suspects in one case and not in the other.
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QStringList>("processes");  // "pid comm file,file"
        QTest::addColumn<QString>("holders");
        QTest::addColumn<QString>("suspects");
        QTest::addColumn<QString>("detail");
        const QString head = QStringLiteral("Порт COM33 (/dev/ttyUSB0), 9600 бод: ");
        // Both advice texts start with a space because they follow the finished sentence about the
        // cause.
        const QString mm = QStringLiteral(
            " ModemManager проверяет каждый новый адаптер как модем: подождите полминуты после подключения "
            "или запретите ему этот адаптер правилом udev (см. README).");
        const QString brltty = QStringLiteral(
            " brltty забирает себе адаптеры, похожие на брайлевский дисплей: если такого дисплея нет, удалите его "
            "(sudo apt remove brltty) и подключите адаптер заново.");
        QTest::newRow("ModemManager has it")
            << true << QStringList{"812 ModemManager /dev/ttyUSB0", "900 bash /dev/pts/1"} << "ModemManager (pid 812)"
            << "" << head + "порт занят другой программой: ModemManager (pid 812)." + mm;
        QTest::newRow("brltty has it") << true << QStringList{"77 brltty /dev/null,/dev/ttyUSB0"} << "brltty (pid 77)"
                                       << "" << head + "порт занят другой программой: brltty (pid 77)." + brltty;
        // ModemManager runs here too, but on ttyUSB1. Once a real holder is known nobody is
        // suspected, so the line carries no advice about the service.
        QTest::newRow("a terminal program has it")
            << true << QStringList{"4410 minicom /dev/ttyUSB0", "812 ModemManager /dev/ttyUSB1"} << "minicom (pid 4410)"
            << "" << head + "порт занят другой программой: minicom (pid 4410).";
        // The expected order is not the order of the list: pid 812 comes before 4410 although it
        // is added second. The advice follows once, after both names.
        QTest::newRow("two have it") << true
                                     << QStringList{"4410 minicom /dev/ttyUSB0", "812 ModemManager /dev/ttyUSB0"}
                                     << "ModemManager (pid 812), minicom (pid 4410)"
                                     << ""
                                     << head
                + "порт занят другой программой: ModemManager (pid 812), minicom (pid 4410)." + mm;
        // Nobody is seen with ttyUSB0 open, so a running ModemManager is named only as a
        // possibility, in brackets, but its advice is still given.
        QTest::newRow("none seen, a service runs")
            << true << QStringList{"812 ModemManager /dev/ttyUSB1"} << ""
            << "ModemManager (pid 812)"
            << head + "порт занят другой программой (возможно, ModemManager (pid 812))." + mm;
        QTest::newRow("none seen, nothing suspect") << true << QStringList{"900 bash /dev/pts/1"} << ""
                                                    << "" << head + "порт занят другой программой.";
        // For a missing device only brltty is suspected, as it can take an adapter away.
        // ModemManager runs as well and is not mentioned.
        QTest::newRow("missing, brltty runs")
            << false << QStringList{"77 brltty /dev/null", "812 ModemManager /dev/null"} << ""
            << "brltty (pid 77)" << head + "устройство не найдено (адаптер отключён?)." + brltty;
        QTest::newRow("missing, nothing suspect") << false << QStringList{"812 ModemManager /dev/null"} << ""
                                                  << "" << head + "устройство не найдено (адаптер отключён?).";
        // Another download of this process has it: the others with it open are not the cause.
        QTest::newRow("this process has it too")
            << true << QStringList{"SELF test /dev/ttyUSB0", "812 ModemManager /dev/ttyUSB0"} << ""
            << "" << head + "порт занят другой программой.";
    }
    void claims()
    {
        QFETCH(bool, busy);
        QFETCH(QStringList, processes);
        QFETCH(QString, holders);
        QFETCH(QString, suspects);
        QFETCH(QString, detail);
        FakeProc proc;
        QVERIFY(proc.dir.isValid());
        const qint64 self = QCoreApplication::applicationPid();
        bool selfListed = false;
        for (const QString& p : processes) {
            // A row must have exactly three parts split by single spaces, so a command name cannot
            // contain a space. SELF stands for this test's pid, known only at run time.
            const QStringList parts = p.split(u' ');
            selfListed = selfListed || parts[0] == QLatin1String("SELF");
            QVERIFY(proc.Add(parts[0] == QLatin1String("SELF") ? self : parts[0].toLongLong(), parts[1],
                             parts[2].split(u',')));
        }
        // This process is never a holder nor a suspect, whatever its name.
        if (!selfListed)
            QVERIFY(proc.Add(self, QStringLiteral("ModemManager"), {kOther}));
        // If this process itself has the port, the claim comes back empty even when ModemManager
        // has it too. FindPortHolders differs: it skips this process and still reports the others.
        const PortClaim claim = WhoMayHaveIt(kDevice, busy, proc.Root());
        QCOMPARE(messages::HoldersText(claim.holders), holders);
        QCOMPARE(messages::HoldersText(claim.suspects), suspects);

        // The result is filled in by hand as a failed opening would leave it, so the wording is
        // tested without a port. Name and device differ, which gives "COM33 (/dev/ttyUSB0)".
        OpenResult opened;
        opened.name = QStringLiteral("COM33");
        opened.baud = 9600;
        opened.device = kDevice;
        opened.failure = busy ? OpenFailure::Busy : OpenFailure::Missing;
        opened.holders = claim.holders;
        opened.suspects = claim.suspects;
        QCOMPARE(messages::SetUpFailureDetail(opened, false), detail);
    }

    // A port that is not there: the line lists the ports that are, when the caller can.
    void missingPortListsPresent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QStringList>("present");
        // The start-up line is checked against this text too, from "Сейчас" or "Последовательных"
        // on, so both messages must end alike.
        QTest::addColumn<QString>("detail");
        const QString stable = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
        QTest::newRow("an adapter came back as ttyUSB1")
            << "/dev/ttyUSB0"
            << "/dev/ttyUSB0" << QStringList{stable + " (/dev/ttyUSB1)", "COM1 (/dev/ttyS0)"}
            << "Порт /dev/ttyUSB0, 9600 бод: устройство не найдено (адаптер отключён?). Сейчас подключены: " + stable
                + " (/dev/ttyUSB1), COM1 (/dev/ttyS0).";
        QTest::newRow("no port at all") << "COM34"
                                        << "/dev/ttyUSB1" << QStringList()
                                        << "Порт COM34 (/dev/ttyUSB1), 9600 бод: устройство не найдено (адаптер "
                                           "отключён?). Последовательных портов сейчас нет.";
        // An empty device gives a different cause, a name that matches no device, yet the present
        // ports are still listed.
        QTest::newRow("a name without a device")
            << "COM300"
            << "" << QStringList{"COM1 (/dev/ttyS0)"}
            << "Порт COM300, 9600 бод: этому имени не соответствует ни одно устройство. Сейчас подключены: COM1 "
               "(/dev/ttyS0).";
    }
    void missingPortListsPresent()
    {
        QFETCH(QString, name);
        QFETCH(QString, device);
        QFETCH(QStringList, present);
        QFETCH(QString, detail);
        int listed = 0;
        // The callback stands in for the search for ports and counts its calls. It captures locals
        // by reference, so it must not be called after this function returns.
        QtPortOpener opener(name, device, 9600, ModemLines(), [&] {
            ++listed;
            return present;
        });
        const OpenResult opened = opener.Open();
        QVERIFY(!opened.port);
        // One failed opening asks for the list exactly once, also when the list is empty or the
        // name has no device.
        QCOMPARE(listed, 1);
        QCOMPARE(messages::SetUpFailureDetail(opened, false), detail);
        // At start-up, the same news about the port saved last.
        QCOMPARE(messages::MissingSavedPortLine(name, present),
                 QStringLiteral("Порт %1 не найден (адаптер отключён?). ").arg(name)
                     + detail.mid(detail.indexOf(present.isEmpty() ? QStringLiteral("Последовательных")
                                                                   : QStringLiteral("Сейчас"))));
    }

    // A port that opens asks for no list.
    void presentPortsOnlyWhenMissing()
    {
        PseudoTerminal pty;
        QVERIFY(pty.IsOpen());
        int listed = 0;
        QtPortOpener opener(pty.Device(), pty.Device(), 9600, ModemLines(), [&] {
            ++listed;
            return QStringList();
        });
        OpenResult opened = opener.Open();
        QVERIFY(opened.port);
        QCOMPARE(listed, 0);
        // Unset means the list was never asked for. An empty list would mean something else: that
        // the machine has no serial ports, which the log line says in words.
        QVERIFY(!opened.present);
    }
};

// Written out instead of a QTEST macro because HeldPort starts this executable again as the
// process that holds the port.
int main(int argc, char* argv[])
{
    // This must come before the tests: a child that went on to them would start children of its
    // own instead of holding the port.
    if (IsHoldPortRun())
        return HoldPortMain(argc, argv);
    // It has to exist before the tests run, since OwnCommandName() gets the executable's path from
    // it.
    QCoreApplication app(argc, argv);
    TestPortHolders test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_port_holders.moc"
