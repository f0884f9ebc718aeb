#pragma once
// The port the download talks through, as a small interface (after libdivecomputer's
// I/O streams): the real binding sits on QSerialPort, tests plug in a scripted one.
// A port object is created, used and destroyed on the download thread only.
#include "link/PortHolders.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// Polled while a write or read waits: true ends the wait early.
using CancelCheck = std::function<bool()>;

struct PurgeResult {
    bool inputOk = true;
    bool outputOk = true;
};

// What one read brought.
struct ReadResult {
    // As received. Longer than asked for when more bytes had already arrived by the
    // time the last one asked for came: a reply longer than its length shows here.
    QByteArray bytes;
    // The device failed (hung up, unplugged): nothing more will come through it.
    bool lineLost = false;
};

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Line settings: 8N1 at baud, no flow control, DTR and RTS as the port was opened
    // for (off unless asked).
    virtual bool Configure(int baud) = 0;
    // Discards the input queue, then the output queue (the second is tried whatever
    // the first gave).
    virtual PurgeResult Purge() = 0;
    // Sends bytes, giving up after 1,800 ms. True when all of them went out. To the
    // download a failed write shows up as a missing reply; a stopped download does not
    // wait for the reply to a request that never went out whole.
    virtual bool Write(const QByteArray& bytes, const CancelCheck& cancelled) = 0;
    // Reads expected bytes. Gives up 200 ms after the last byte received, at most
    // 200 × expected + 500 ms after it began, and within 50 ms of cancelled() turning
    // true. Returns what arrived, with any surplus already waiting behind it.
    virtual ReadResult ReadReply(int expected, const CancelCheck& cancelled) = 0;
    // Lets the line go quiet: reads and discards whatever comes until no byte has come
    // for quietMs, or limitMs have passed, or the device fails, or cancelled() turns
    // true. Returns the number of bytes discarded.
    virtual int Drain(int quietMs, int limitMs, const CancelCheck& cancelled) = 0;
    virtual void Close() = 0;
    // What the driver made of the port's set-up (low latency, modem lines), one fact a
    // line, for a wire trace. Default: nothing to say.
    virtual QStringList Facts() const { return {}; }
};

// The modem lines a download holds, for a cable that takes its power from one of them.
// Absent: low, as the port has always been set.
struct ModemLines {
    std::optional<bool> dtr;
    std::optional<bool> rts;
};

// Why a port did not open.
enum class OpenFailure {
    None,
    NoDevice,      // the port name stands for no device ("COM300", an empty name)
    Missing,       // no such device
    Busy,          // another program holds it
    NoPermission,  // the user may not open it
    Other,         // anything else the driver said (OpenResult::detail)
};

struct OpenResult {
    std::unique_ptr<SerialPort> port;  // empty when the port did not open
    int baud = 0;                      // the rate to configure, as the caller chose it
    QString name;                      // the port as the operator named it ("COM3", a path)
    QString device;                    // the device path tried
    OpenFailure failure = OpenFailure::None;
    QString detail;  // the driver's words, for OpenFailure::Other
    // Busy: the programs that have the device open. Busy or Missing: services known to
    // take ports, running, that may have it while their open files cannot be seen.
    QList<PortHolder> holders;
    QList<PortHolder> suspects;
    // Missing or NoDevice: the serial ports there now, when the caller can list them.
    std::optional<QStringList> present;
};

// Opens the download's port. Called on the download thread, once per download.
class PortOpener {
public:
    virtual ~PortOpener() = default;
    virtual OpenResult Open() = 0;
};

namespace wire {
// Read and write timing of the link (milliseconds).
constexpr int kReadIntervalMs = 200;
constexpr int kReadPerByteMs = 200;
constexpr int kReadConstantMs = 500;
constexpr int kWriteTotalMs = 200 * 8 + 200;
// How often a waiting read or write looks at its cancel check.
constexpr int kPollSliceMs = 50;
}  // namespace wire
