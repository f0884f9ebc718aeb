/*
 * Records a download's serial traffic as text, one line for each exchange. TracingPort passes
 * every call to the port it wraps and reports writes, reads, purges and drained bytes to
 * WireTrace. An exchange stays pending there while its reply and any later bytes are added, and is
 * written when the next request, line or note arrives or the port closes. Open must come first: it
 * starts the clock, and text is dropped while the file is not open.
 */
#include "link/WireTrace.h"

namespace trace {

QString Hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }

QString ExchangeLine(const Exchange& exchange)
{
    QString line = QStringLiteral("%1 > %2 <").arg(exchange.atMs, 8).arg(Hex(exchange.request));
    // A reply never read and one that was read but empty are told apart: the first ends in "not
    // read", the second gives "nothing [0 bytes, 700 ms]" with the time waited.
    if (!exchange.read)
        return line + QStringLiteral(" not read");
    line += exchange.reply.isEmpty() ? QStringLiteral(" nothing") : u' ' + Hex(exchange.reply);
    line += QStringLiteral(" [%1 bytes, %2 ms").arg(exchange.reply.size()).arg(exchange.replyMs);
    if (exchange.lineLost)
        line += QStringLiteral(", line lost");
    line += u']';
    if (exchange.moreBytes > 0)
        line += QStringLiteral(" then %1 more bytes").arg(exchange.moreBytes);
    return line;
}

}  // namespace trace

bool WireTrace::Open(const QString& path, QString* error)
{
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        if (error)
            *error = file_.errorString();
        return false;
    }
    clock_.start();
    return true;
}

void WireTrace::Write(const QString& text)
{
    if (!file_.isOpen())
        return;
    file_.write(text.toUtf8() + '\n');
    // Kept as it goes: a trace is wanted most when something went wrong.
    file_.flush();
}

void WireTrace::Line(const QString& text)
{
    Flush();
    Write(text);
}

void WireTrace::Note(const QString& text) { Line(QStringLiteral("# ") + text); }

void WireTrace::Request(const QByteArray& bytes)
{
    Flush();
    pending_.emplace();
    pending_->atMs = Elapsed();
    pending_->request = bytes;
}

void WireTrace::Reply(qint64 startMs, const ReadResult& result)
{
    // A reply read with no request before it (none has been seen since the opening).
    if (!pending_ || pending_->read) {
        Flush();
        pending_.emplace();
        pending_->atMs = startMs;
    }
    pending_->read = true;
    pending_->reply = result.bytes;
    pending_->replyMs = Elapsed() - startMs;
    pending_->lineLost = result.lineLost;
}

void WireTrace::MoreBytes(int count)
{
    if (count <= 0)
        return;
    // Drained bytes join the exchange they followed, adding up over several drains; with none
    // pending they get a line of their own.
    if (pending_)
        pending_->moreBytes += count;
    else
        Line(QStringLiteral("%1 %2 bytes came unasked").arg(Elapsed(), 8).arg(count));
}

void WireTrace::Flush()
{
    if (!pending_)
        return;
    const QString line = trace::ExchangeLine(*pending_);
    // Cleared before anything is written: at the limit Note comes back here through Line, and must
    // find nothing pending.
    pending_.reset();
    if (exchanges_ > trace::kExchangeLimit)
        return;
    // With a limit of 2048, exchange 2049 raises the count past it and is replaced by the note;
    // later ones return above, while notes and plain lines are still written.
    if (++exchanges_ > trace::kExchangeLimit) {
        Note(QStringLiteral("%1 exchanges recorded; the rest of this download is not").arg(trace::kExchangeLimit));
        return;
    }
    Write(line);
}

TracingPort::TracingPort(std::unique_ptr<SerialPort> port, std::shared_ptr<WireTrace> trace)
    : port_(std::move(port)), trace_(std::move(trace))
{}

// potok closes the port before destroying it, so the wrapped port gets Close twice and must accept
// that.
TracingPort::~TracingPort() { Close(); }

bool TracingPort::Configure(int baud) { return port_->Configure(baud); }

PurgeResult TracingPort::Purge()
{
    const PurgeResult result = port_->Purge();
    const bool refused = !result.inputOk || !result.outputOk;
    trace_->Line(QStringLiteral("%1 purge%2")
                     .arg(trace_->Elapsed(), 8)
                     .arg(refused ? QStringLiteral(" (refused by the driver)") : QString()));
    return result;
}

bool TracingPort::Write(const QByteArray& bytes, const CancelCheck& cancelled)
{
    // A write cut short shows as a missing reply, as it does to the download.
    trace_->Request(bytes);
    return port_->Write(bytes, cancelled);
}

ReadResult TracingPort::ReadReply(int expected, const CancelCheck& cancelled)
{
    const qint64 start = trace_->Elapsed();
    ReadResult result = port_->ReadReply(expected, cancelled);
    trace_->Reply(start, result);
    return result;
}

int TracingPort::Drain(int quietMs, int limitMs, const CancelCheck& cancelled)
{
    const int discarded = port_->Drain(quietMs, limitMs, cancelled);
    trace_->MoreBytes(discarded);
    return discarded;
}

void TracingPort::Close()
{
    trace_->Flush();
    if (port_)
        port_->Close();
}

QStringList TracingPort::Facts() const { return port_->Facts(); }
