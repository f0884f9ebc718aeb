#pragma once
// The port interface on QSerialPort. The object is created by QtPortOpener on the
// download thread and used and destroyed there; it needs no event loop: every wait is
// a blocking waitFor… call in short slices, so a cancel is seen within one slice.
#include "link/LowLatency.h"
#include "link/SerialPort.h"

class QSerialPort;

class QtSerialPort : public SerialPort {
public:
    // Opens device for reading and writing, for this process alone (QSerialPort takes
    // a lock file named after the device and sets TIOCEXCL), and asks the driver for low
    // latency. A link (/dev/serial/by-id/...) is followed to the device it leads to, so
    // the lock file is the one every other program takes for that device. name is the
    // port as the operator knows it, kept for messages; empty: the device path. lines:
    // the modem lines Configure sets.
    static OpenResult OpenDevice(const QString& device, int baud, const QString& name = QString(),
                                 ModemLines lines = ModemLines());
    ~QtSerialPort() override;

    bool Configure(int baud) override;
    PurgeResult Purge() override;
    bool Write(const QByteArray& bytes, const CancelCheck& cancelled) override;
    ReadResult ReadReply(int expected, const CancelCheck& cancelled) override;
    int Drain(int quietMs, int limitMs, const CancelCheck& cancelled) override;
    void Close() override;
    QStringList Facts() const override;

private:
    QtSerialPort(std::unique_ptr<QSerialPort> port, QString device, ModemLines lines);
    // After a failed wait: true when the device itself failed (a hang-up, its device
    // node gone with an unplugged adapter), so no byte will come.
    bool LineLost();
    std::unique_ptr<QSerialPort> port_;
    QString device_;  // the device node opened
    ModemLines lines_;
    LowLatencyMode lowLatency_;
    QStringList modemFacts_;  // what Configure made of the modem lines
};

// Opens one device at one rate. The caller has resolved both (the window and the
// command line from settings.ini or their own arguments): the link reads no settings.
class QtPortOpener : public PortOpener {
public:
    // Lists the serial ports present, for the message about a port that is not there.
    using PortLister = std::function<QStringList()>;

    // name: the port as the operator named it ("COM3"), for messages; device: the path
    // to open, empty when the name stands for no device. lines: the modem lines to hold.
    QtPortOpener(QString name, QString device, int baud, ModemLines lines = ModemLines(),
                 PortLister listPorts = PortLister());
    // A device path used as its own name (tests, a simulator's terminal).
    QtPortOpener(QString device, int baud);
    OpenResult Open() override;

private:
    QString name_;
    QString device_;
    int baud_;
    ModemLines lines_;
    PortLister listPorts_;
};
