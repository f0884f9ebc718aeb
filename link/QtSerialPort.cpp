#include "link/QtSerialPort.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>

#include <algorithm>
#include <cerrno>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
// Bytes a read takes beyond what it asked for, to show a reply that ran long; a line
// that keeps sending is drained afterwards.
constexpr qint64 kSurplusCap = 4096;

// QSerialPort reports a port locked by another program as a PermissionError too; only
// a device the user may not open lacks access rights.
bool LacksAccess(const QString& device)
{
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(device);
    return ::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES;
#else
    (void)device;
    return true;
#endif
}

OpenFailure FailureOf(const QString& device, const QSerialPort& port)
{
    switch (port.error()) {
    case QSerialPort::DeviceNotFoundError: return OpenFailure::Missing;
    case QSerialPort::PermissionError: return LacksAccess(device) ? OpenFailure::NoPermission : OpenFailure::Busy;
    case QSerialPort::OpenError:  // already open in this process
        return OpenFailure::Busy;
    default: return QFile::exists(device) ? OpenFailure::Other : OpenFailure::Missing;
    }
}

// Who may have the port, so that the log can name it.
void NoteWhoMayHaveIt(const QString& device, OpenResult& result)
{
#ifdef Q_OS_LINUX
    if (result.failure != OpenFailure::Busy && result.failure != OpenFailure::Missing)
        return;
    PortClaim claim = WhoMayHaveIt(device, result.failure == OpenFailure::Busy);
    result.holders = std::move(claim.holders);
    result.suspects = std::move(claim.suspects);
#else
    (void)device;
    (void)result;
#endif
}

// "dtr: 1 (set)", for the wire trace.
QString ModemFact(const char* line, std::optional<bool> asked, bool set)
{
    const QString level = QString::number(asked.value_or(false) ? 1 : 0);
    const char* outcome = !set ? "refused by the driver" : asked ? "set" : "set, the usual level";
    return QStringLiteral("%1: %2 (%3)").arg(QLatin1String(line), level, QLatin1String(outcome));
}
}  // namespace

QtSerialPort::QtSerialPort(std::unique_ptr<QSerialPort> port, QString device, ModemLines lines)
    : port_(std::move(port)), device_(std::move(device)), lines_(lines)
{
    // Asked for at once and without a word where it is not offered: the download works
    // either way, only slower on an adapter that buffers.
#ifdef Q_OS_UNIX
    lowLatency_.Enable(int(port_->handle()));
#endif
}

QtSerialPort::~QtSerialPort() { Close(); }

OpenResult QtSerialPort::OpenDevice(const QString& device, int baud, const QString& name, ModemLines lines)
{
    OpenResult result;
    result.baud = baud;
    result.name = name.isNull() ? device : name;
    result.device = device;
    if (device.isEmpty()) {
        result.failure = OpenFailure::NoDevice;
        return result;
    }
    QString node = device;
#ifdef Q_OS_UNIX
    if (const QString real = QFileInfo(device).canonicalFilePath(); !real.isEmpty())
        node = real;
#endif
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(node);
    if (!port->open(QIODevice::ReadWrite)) {
        result.failure = FailureOf(node, *port);
        result.detail = port->errorString();
        NoteWhoMayHaveIt(node, result);
        return result;
    }
    result.port.reset(new QtSerialPort(std::move(port), node, lines));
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
    // needs none, so a refusal here is not a set-up failure. A cable powered by one
    // that is refused stays silent: the wire trace says why.
    const bool dtrSet = port_->setDataTerminalReady(lines_.dtr.value_or(false));
    const bool rtsSet = port_->setRequestToSend(lines_.rts.value_or(false));
    modemFacts_ = {ModemFact("dtr", lines_.dtr, dtrSet), ModemFact("rts", lines_.rts, rtsSet)};
    port_->clearError();
    return true;
}

QStringList QtSerialPort::Facts() const
{
    return QStringList{QStringLiteral("device: ") + device_,
                       QStringLiteral("low latency: ") + QLatin1String(LowLatencyText(lowLatency_.State()))}
    + modemFacts_;
}

PurgeResult QtSerialPort::Purge()
{
    PurgeResult result;
    result.inputOk = port_->clear(QSerialPort::Input);
    result.outputOk = port_->clear(QSerialPort::Output);
    port_->clearError();
    return result;
}

bool QtSerialPort::LineLost()
{
    const auto error = port_->error();
    port_->clearError();
    if (port_->bytesAvailable() > 0)
        return false;
    // A hung-up or vanished device gives no more bytes; waiting on would spin.
    if (error != QSerialPort::TimeoutError && error != QSerialPort::NoError)
        return true;
    // An unplugged adapter's device node goes at once, while the open port may only
    // ever time out: waiting on would cost the read's whole 27 s.
    return !QFileInfo::exists(device_);
}

bool QtSerialPort::Write(const QByteArray& bytes, const CancelCheck& cancelled)
{
    if (port_->write(bytes) != bytes.size()) {
        port_->clearError();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    while (port_->bytesToWrite() > 0) {
        const qint64 left = wire::kWriteTotalMs - clock.elapsed();
        if (left <= 0 || (cancelled && cancelled()))
            break;
        if (!port_->waitForBytesWritten(int(std::min<qint64>(left, wire::kPollSliceMs))) && LineLost())
            break;
    }
    return port_->bytesToWrite() == 0;
}

ReadResult QtSerialPort::ReadReply(int expected, const CancelCheck& cancelled)
{
    ReadResult result;
    QByteArray& reply = result.bytes;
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
        if (!port_->waitForReadyRead(int(std::min<qint64>(deadline - now, wire::kPollSliceMs))) && LineLost()) {
            result.lineLost = true;
            break;
        }
    }
    if (reply.size() == expected) {
        // Whatever has come behind the reply's last byte already belongs to it: the
        // next request has not gone out yet. One look, without waiting.
        if (port_->bytesAvailable() == 0 && !port_->waitForReadyRead(0))
            port_->clearError();
        if (port_->bytesAvailable() > 0)
            reply += port_->read(std::min(port_->bytesAvailable(), kSurplusCap));
    }
    return result;
}

int QtSerialPort::Drain(int quietMs, int limitMs, const CancelCheck& cancelled)
{
    int discarded = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 lastByteAt = 0;  // quiet is counted from the start
    for (;;) {
        if (port_->bytesAvailable() > 0) {
            discarded += int(port_->skip(port_->bytesAvailable()));
            lastByteAt = clock.elapsed();
            continue;
        }
        if (cancelled && cancelled())
            break;
        const qint64 now = clock.elapsed();
        const qint64 deadline = std::min<qint64>(limitMs, lastByteAt + quietMs);
        if (now >= deadline)
            break;
        if (!port_->waitForReadyRead(int(std::min<qint64>(deadline - now, wire::kPollSliceMs))) && LineLost())
            break;
    }
    return discarded;
}

void QtSerialPort::Close()
{
    if (port_ && port_->isOpen()) {
        lowLatency_.Restore();
        port_->close();
    }
    port_.reset();
}

QtPortOpener::QtPortOpener(QString name, QString device, int baud, ModemLines lines, PortLister listPorts)
    : name_(std::move(name)), device_(std::move(device)), baud_(baud), lines_(lines), listPorts_(std::move(listPorts))
{}

QtPortOpener::QtPortOpener(QString device, int baud) : QtPortOpener(device, device, baud) {}

OpenResult QtPortOpener::Open()
{
    OpenResult result = QtSerialPort::OpenDevice(device_, baud_, name_, lines_);
    if (listPorts_ && (result.failure == OpenFailure::Missing || result.failure == OpenFailure::NoDevice))
        result.present = listPorts_();
    return result;
}
