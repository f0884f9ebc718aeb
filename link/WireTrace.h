#pragma once
// A wire trace for whoever supports the instrument: the port's settings at the top, then
// every exchange on one line (when the request went out, in milliseconds from the
// opening; the request's bytes and the reply's, in hex; how long the reply took, or that
// none came), then how the download ended. The file is written as the download goes, so
// what it holds up to an interruption is kept; it is replaced at each download and holds
// at most one download's exchanges, retries included.
//
// TracingPort stands between the download and its port and sees every byte either way,
// so the download itself does not change when a trace is asked for.
#include "link/SerialPort.h"

#include <QElapsedTimer>
#include <QFile>

#include <memory>
#include <optional>

namespace trace {
// How many exchange lines a trace holds: a whole download with generous retries.
constexpr int kExchangeLimit = 4 * 512;

// "01 41 80"
QString Hex(const QByteArray& bytes);

// One request and what came of it.
struct Exchange {
    qint64 atMs = 0;  // when the request went out, from the opening
    QByteArray request;
    bool read = false;  // false: the download ended before the reply was read
    QByteArray reply;   // as read; empty: none came
    qint64 replyMs = 0;
    bool lineLost = false;
    int moreBytes = 0;  // came after the reply while the line was let go quiet
};

// "      12 > 01 41 00 00 00 80 F5 E2 < 01 41 80 … [133 bytes, 15 ms]". Pure, for tests.
QString ExchangeLine(const Exchange& exchange);
}  // namespace trace

class WireTrace {
public:
    // Replaces path with an empty trace; false with the system's reason in *error.
    bool Open(const QString& path, QString* error);
    // "# text". Notes and lines keep their order with the exchanges around them.
    void Note(const QString& text);
    void Line(const QString& text);
    // Milliseconds since Open.
    qint64 Elapsed() const { return clock_.elapsed(); }

    // The exchange under way: a request went out, its reply was read, bytes came
    // after it. Each new request, note or line writes the one before.
    void Request(const QByteArray& bytes);
    void Reply(qint64 startMs, const ReadResult& result);
    void MoreBytes(int count);
    // Writes the exchange under way, if any.
    void Flush();

private:
    void Write(const QString& text);

    QFile file_;
    QElapsedTimer clock_;
    std::optional<trace::Exchange> pending_;
    int exchanges_ = 0;
};

class TracingPort : public SerialPort {
public:
    TracingPort(std::unique_ptr<SerialPort> port, std::shared_ptr<WireTrace> trace);
    ~TracingPort() override;

    bool Configure(int baud) override;
    PurgeResult Purge() override;
    bool Write(const QByteArray& bytes, const CancelCheck& cancelled) override;
    ReadResult ReadReply(int expected, const CancelCheck& cancelled) override;
    int Drain(int quietMs, int limitMs, const CancelCheck& cancelled) override;
    void Close() override;
    QStringList Facts() const override;

private:
    std::unique_ptr<SerialPort> port_;
    std::shared_ptr<WireTrace> trace_;
};
