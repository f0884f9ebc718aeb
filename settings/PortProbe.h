#pragma once
// The port probe: which COM names lead to a serial port that can be opened now, and
// the COM-ports section of settings.ini rebuilt from them.
//
// A name counts when its device exists, is a real serial port (the system lists it;
// the kernel creates device nodes for 32 ttyS ports whether or not there is hardware
// behind them) and opens exclusively; it is closed at once and nothing is sent.
// Everything the probe looks at comes in a ProbeSource, so tests can stand a
// pseudo-terminal in for a port.
//
// A USB adapter that has a stable name (/dev/serial/by-id/...) goes by that name instead
// of its COM name, which follows the socket it is plugged into: the name saved is then
// the adapter's own.
#include "settings/SettingsStore.h"
#include "settings/UsbAdapters.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the system says of one real serial port.
struct SerialPortFacts {
    QString device;  // "/dev/ttyUSB0"; "\\.\COM3" on Windows
    QString description;
    QString manufacturer;
    std::optional<quint16> vendorId;
    std::optional<quint16> productId;
};

// A name to try and the device it leads to.
struct PortCandidate {
    QString name;  // "COM33"
    QString device;
};

// One row of the probe's findings, for the port dialog and gasarchive-cli ports.
struct PortDetails {
    QString name;  // the stable name, else the COM name; empty when neither reaches the port
    QString device;
    QString description;
    QString manufacturer;
    std::optional<quint16> vendorId;
    std::optional<quint16> productId;
    std::optional<int> latencyTimerMs;  // an FTDI adapter's latency timer, from sysfs
    bool isSerialPort = false;
    bool opened = false;
    QString whyNot;  // empty when it opened
};

// "0403:6001", or empty when the port is no USB adapter.
QString UsbIdsText(const PortDetails& port);
// The adapter as its maker names it: "FT232R USB UART, FTDI" (the maker left out when
// the description already holds it).
QString AdapterText(const PortDetails& port);
// Device, adapter and USB ids joined for a tooltip or a line in a dialog.
QString PortSummary(const PortDetails& port);

struct ProbeSource {
    QList<PortCandidate> candidates;     // tried in this order
    QList<SerialPortFacts> serialPorts;  // the ports the system lists as real
    // Opens the device exclusively and closes it at once: empty when it opened, else why
    // not. None: nothing is opened (a listing only).
    std::function<QString(const QString& device)> tryOpen;
    QList<UsbAdapter> adapters = {};  // the stable names of USB adapters
};

// COM0..COM255 through DevicePathForPortName, the system's serial ports and USB adapters
// (each asked once), and TryOpenExclusive.
ProbeSource SystemProbeSource();
// A QSerialPort open for reading and writing, closed at once; its lock file keeps out
// every other program that uses one (the kernel's exclusive mode does not stop root).
QString TryOpenExclusive(const QString& device);

// One row per candidate whose device exists, in candidate order, then one per listed
// serial port that no candidate reaches (tried when it has a stable name; else not, as it
// can only be typed as a path).
QList<PortDetails> ProbePorts(const ProbeSource& source);

// The serial ports among rows as the log names them: "NAME (DEVICE)", or the device
// alone when no name reaches it.
QStringList PortsPresent(const QList<PortDetails>& rows);
// The serial ports present now, found without opening any (for a message about a port
// that is not there).
QStringList SystemPortsPresent();

struct PortListResult {
    QList<PortDetails> details;
    QStringList listed;  // the port box's list: COM-ports read back from the file
    QString error;       // a refused write, empty when all went well
};

// Rebuilds COM-ports: erased, then "COM"+n = n for each port that opened, then read
// back. A refused write does not end it: the error is returned and the list is the
// names that opened, so the window can show the message and go on.
PortListResult RebuildPortList(SettingsStore& store, const ProbeSource& source);
