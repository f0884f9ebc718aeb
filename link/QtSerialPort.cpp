#include "link/QtSerialPort.h"

#include "settings/ComNames.h"
#include "settings/SettingsStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSerialPort>
#include <algorithm>
#include <cerrno>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
// QSerialPort reports a port locked by another program as a PermissionError too; only
// a device the user may not open is worth the hint about access rights.
bool LacksAccess(const QString& device, QSerialPort::SerialPortError error)
{
    if (error != QSerialPort::PermissionError)
        return false;
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(device);
    return ::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES;
#else
    (void)device;
    return true;
#endif
}
}  // namespace

QtSerialPort::QtSerialPort(std::unique_ptr<QSerialPort> port) : port_(std::move(port)) {}

QtSerialPort::~QtSerialPort() { Close(); }

OpenResult QtSerialPort::OpenDevice(const QString& device, int baud)
{
    OpenResult result;
    result.baud = baud;
    result.device = device;
    if (device.isEmpty())
        return result;
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(device);
    if (!port->open(QIODevice::ReadWrite)) {
        result.permissionDenied = LacksAccess(device, port->error());
        return result;
    }
    result.port.reset(new QtSerialPort(std::move(port)));
    return result;
}

bool QtSerialPort::Configure(int baud)
{
    if (!port_ || !port_->isOpen())
        return false;
    const bool lineOk = port_->setBaudRate(baud) && port_->setDataBits(QSerialPort::Data8)
                        && port_->setParity(QSerialPort::NoParity) && port_->setStopBits(QSerialPort::OneStop)
                        && port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!lineOk)
        return false;
    // A pseudo-terminal or a three-wire adapter has no modem lines; the instrument
    // needs none, so a refusal here is not a set-up failure.
    port_->setDataTerminalReady(false);
    port_->setRequestToSend(false);
    port_->clearError();
    return true;
}

PurgeResult QtSerialPort::Purge()
{
    PurgeResult result;
    result.inputOk = port_->clear(QSerialPort::Input);
    result.outputOk = port_->clear(QSerialPort::Output);
    port_->clearError();
    return result;
}

void QtSerialPort::Write(const QByteArray& bytes, const CancelCheck& cancelled)
{
    if (port_->write(bytes) != bytes.size()) {
        port_->clearError();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    while (port_->bytesToWrite() > 0) {
        const qint64 left = wire::kWriteTotalMs - clock.elapsed();
        if (left <= 0 || (cancelled && cancelled()))
            break;
        if (!port_->waitForBytesWritten(int(std::min<qint64>(left, wire::kPollSliceMs)))) {
            const auto error = port_->error();
            port_->clearError();
            if (error != QSerialPort::TimeoutError && error != QSerialPort::NoError)
                break;
        }
    }
}

QByteArray QtSerialPort::ReadReply(int expected, const CancelCheck& cancelled)
{
    QByteArray reply;
    reply.reserve(expected);
    const qint64 totalMs = qint64(wire::kReadPerByteMs) * expected + wire::kReadConstantMs;
    QElapsedTimer clock;
    clock.start();
    qint64 lastByteAt = -1;
    while (reply.size() < expected) {
        if (port_->bytesAvailable() > 0) {
            reply += port_->read(expected - reply.size());
            lastByteAt = clock.elapsed();
            continue;
        }
        if (cancelled && cancelled())
            break;
        const qint64 now = clock.elapsed();
        // Like a Windows interval timeout: the 200 ms gap counts only once a byte came.
        const qint64 deadline = lastByteAt < 0 ? totalMs : std::min(totalMs, lastByteAt + wire::kReadIntervalMs);
        if (now >= deadline)
            break;
        if (!port_->waitForReadyRead(int(std::min<qint64>(deadline - now, wire::kPollSliceMs)))) {
            const auto error = port_->error();
            port_->clearError();
            // A hung-up or vanished device gives no more bytes; waiting on would spin.
            if (error != QSerialPort::TimeoutError && error != QSerialPort::NoError && port_->bytesAvailable() == 0)
                break;
        }
    }
    return reply;
}

void QtSerialPort::Close()
{
    if (port_ && port_->isOpen())
        port_->close();
    port_.reset();
}

QtPortOpener::QtPortOpener(std::optional<QString> portName, std::optional<int> baud)
    : portName_(std::move(portName)), baud_(baud)
{
}

OpenResult QtPortOpener::Open()
{
    QString name;
    int baud = 9600;
    if (!portName_ || !baud_) {
        const SettingsStore settings(SettingsFilePath());
        name = settings.ReadString(QStringLiteral("Port"), QStringLiteral("Addr"), QStringLiteral("COM1"));
        baud = settings.ReadInteger(QStringLiteral("Port"), QStringLiteral("BaudRate"), 9600);
    }
    if (portName_)
        name = *portName_;
    if (baud_)
        baud = *baud_;
    return QtSerialPort::OpenDevice(DevicePathForPortName(name), baud);
}
