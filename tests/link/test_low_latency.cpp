// The driver's low-latency mode: refused without a word by a pseudo-terminal (nothing
// changes, the port works), and on a serial driver that offers it (a 16550 port, when
// the machine has one) turned on at opening and put back at closing.
#include "link/LowLatency.h"
#include "link/QtSerialPort.h"
#include "tests/support/PseudoTerminal.h"

#include <QFile>
#include <QtTest>

#include <cstring>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace {
// The low-latency flag of the open device fd, or nothing where the driver has no such ioctl.
std::optional<bool> LowLatencyFlag(int fd)
{
    serial_struct serial{};
    if (::ioctl(fd, TIOCGSERIAL, &serial) != 0)
        return std::nullopt;
    return (serial.flags & ASYNC_LOW_LATENCY) != 0;
}

// What a non-blocking descriptor holds now.
QByteArray ReadAvailable(int fd)
{
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    return n > 0 ? QByteArray(buffer, int(n)) : QByteArray();
}

bool SameTermios(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag
        && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}
}  // namespace

class TestLowLatency : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void notOffered_data()
    {
        QTest::addColumn<bool>("validFd");
        QTest::newRow("pseudo-terminal") << true;
        QTest::newRow("no descriptor") << false;
    }
    void notOffered()
    {
        QFETCH(bool, validFd);
        PseudoTerminal pty;
        QVERIFY(pty.IsOpen());
        QFile slave(pty.Device());
        QVERIFY(slave.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
        termios before{};
        QCOMPARE(::tcgetattr(slave.handle(), &before), 0);
        LowLatencyMode mode;
        QCOMPARE(mode.Enable(validFd ? slave.handle() : -1), LowLatency::NotOffered);
        QCOMPARE(mode.State(), LowLatency::NotOffered);
        mode.Restore();
        termios after{};
        QCOMPARE(::tcgetattr(slave.handle(), &after), 0);
        QVERIFY(SameTermios(before, after));
        QCOMPARE(QString::fromLatin1(LowLatencyText(mode.State())), QStringLiteral("not offered by the driver"));
    }

    // Through the port binding: the refusal is only a fact for the trace, and bytes go
    // through both ways as before.
    void portOnPseudoTerminal()
    {
        PseudoTerminal pty;
        QVERIFY(pty.IsOpen());
        QVERIFY(::fcntl(pty.Master(), F_SETFL, O_NONBLOCK) == 0);
        for (int round = 0; round < 2; ++round) {
            OpenResult opened = QtSerialPort::OpenDevice(pty.Device(), 115200);
            QVERIFY2(opened.port, qPrintable(opened.detail));
            QVERIFY(opened.port->Configure(115200));
            QVERIFY(opened.port->Facts().contains(QStringLiteral("low latency: not offered by the driver")));
            opened.port->Write(QByteArray("\x01\x41", 2), {});
            QByteArray got;
            const auto arrived = [&] {
                got += ReadAvailable(pty.Master());
                return got.size() >= 2;
            };
            QTRY_VERIFY_WITH_TIMEOUT(arrived(), 10000);
            QCOMPARE(got, QByteArray("\x01\x41", 2));
            QCOMPARE(::write(pty.Master(), "\x07", 1), ssize_t(1));
            const ReadResult reply = opened.port->ReadReply(1, {});
            QCOMPARE(reply.bytes, QByteArray("\x07", 1));
            QVERIFY(!reply.lineLost);
            opened.port->Close();
        }
    }

    // A driver that offers the mode: on while the port is open, as it was once closed.
    void serialDriverThatOffersIt()
    {
        const QString device = QStringLiteral("/dev/ttyS0");
        QFile probe(device);
        if (!probe.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
            QSKIP("no 16550 port to try");
        const std::optional<bool> before = LowLatencyFlag(probe.handle());
        if (!before)
            QSKIP("the port's driver has no serial ioctl");
        probe.close();
        {
            OpenResult opened = QtSerialPort::OpenDevice(device, 9600);
            if (!opened.port)
                QSKIP("the port does not open here");
            QVERIFY(opened.port->Configure(9600));
            const QString expected = *before
                ? QStringLiteral("low latency: on (already)")
                : QStringLiteral("low latency: on (asked for on opening, put back on closing)");
            QVERIFY2(opened.port->Facts().contains(expected), qPrintable(opened.port->Facts().join(u'\n')));
            QFile look(device);
            QVERIFY(look.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
            QCOMPARE(LowLatencyFlag(look.handle()), std::optional<bool>(true));
            opened.port->Close();
            QCOMPARE(LowLatencyFlag(look.handle()), before);
        }
    }
};

QTEST_GUILESS_MAIN(TestLowLatency)
#include "test_low_latency.moc"
