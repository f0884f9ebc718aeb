#pragma once
// The port interface on QSerialPort. The object is created by QtPortOpener on the
// download thread and used and destroyed there; it needs no event loop: every wait is
// a blocking waitFor… call in short slices, so a cancel is seen within one slice.
#include "link/SerialPort.h"

#include <optional>

class QSerialPort;

class QtSerialPort : public SerialPort {
public:
    // Opens device for reading and writing, for this process alone (QSerialPort takes
    // a lock file named after the device and sets TIOCEXCL).
    static OpenResult OpenDevice(const QString& device, int baud);
    ~QtSerialPort() override;

    bool Configure(int baud) override;
    PurgeResult Purge() override;
    void Write(const QByteArray& bytes, const CancelCheck& cancelled) override;
    QByteArray ReadReply(int expected, const CancelCheck& cancelled) override;
    void Close() override;

private:
    explicit QtSerialPort(std::unique_ptr<QSerialPort> port);
    std::unique_ptr<QSerialPort> port_;
};

// Opens the port named by settings.ini ([Port] Addr, default "COM1"; [Port] BaudRate,
// default 9600), read afresh at every download; the name goes to a device by
// DevicePathForPortName (settings/ComNames.h). A name or baud given here (the
// command line's --port and --baud) is used instead of the setting.
class QtPortOpener : public PortOpener {
public:
    QtPortOpener() = default;
    QtPortOpener(std::optional<QString> portName, std::optional<int> baud);
    OpenResult Open() override;

private:
    std::optional<QString> portName_;
    std::optional<int> baud_;
};
