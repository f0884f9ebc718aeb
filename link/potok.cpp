/*
 * Runs one download on its own thread, from opening the port to handing over to decoding. run()
 * calls Download, which sets the port up and reads the archive page by page in halves, and then
 * closes the port before decoding is started. Each step returns a DownloadResult, with Unfinished
 * from SetUp meaning carry on. Viewer calls go through Sync, whose false return tells that the
 * viewer has gone; a stop is noticed by polling the run gate between steps. The wire trace, when
 * asked for, is wrapped around the port during set-up.
 */
#include "link/potok.h"

#include "decode/ArchiveLines.h"
#include "link/BlockExchange.h"
#include "link/DownloadMessages.h"
#include "link/Protocol.h"
#include "link/WireTrace.h"

#include <QDateTime>
#include <QStringList>

namespace {
const char* ResultName(DownloadResult result)
{
    switch (result) {
    case DownloadResult::Complete: return "complete";
    case DownloadResult::SetUpFailure: return "port set-up failure";
    case DownloadResult::WrongLength: return "wrong-length or damaged reply";
    case DownloadResult::Stopped: return "stopped";
    case DownloadResult::ViewerGone: return "viewer gone";
    case DownloadResult::Unfinished: break;
    }
    return "unfinished";
}
}  // namespace

potok::potok(PotokViewer& viewer, std::shared_ptr<SyncChannel> sync, RunGate gate, std::shared_ptr<PortOpener> opener,
             int retries, QObject* parent)
    : QThread(parent),
      viewer_(viewer),
      sync_(std::move(sync)),
      gate_(std::move(gate)),
      opener_(std::move(opener)),
      retries_(retries)
{
    Q_ASSERT(opener_);
}

potok::~potok()
{
    // Whoever deletes a running download first stops it. A finished download leaves
    // the token alone: the decoding pass it handed over to runs under the same token.
    if (isRunning())
        gate_.Stop().RequestStop();
    wait();
    std::lock_guard lock(endMutex_);
}

QString potok::ReceivedText(int32_t bytes)
{
    // Whole kilobytes, rounded down: 4096 is still shown in bytes, 4352 becomes 4 and 5120 becomes
    // 5.
    if (bytes <= 4096)
        return tr("Получено: %1 Байт").arg(bytes);
    return tr("Получено: %1 KБ").arg(bytes / 1024);
}

bool potok::Running() const { return gate_.Running(); }

bool potok::ViewerGone() const { return sync_->IsClosed(); }

bool potok::Sync(const std::function<void()>& fn) { return sync_->Call(fn); }

bool potok::AddArchiveLines(const QStringList& lines, int page, int half, const QByteArray& data)
{
    // The page's progress travels with its second half's lines: one hand-over fewer a
    // page, and the viewer sees the calls in the same order.
    const bool pageDone = half == wire::kHalves - 1;
    // ReceivedBytes grows only after this call returns, so the page just finished is added here:
    // the first page shows 256.
    const QString received = pageDone ? ReceivedText(ReceivedBytes + 256) : QString();
    return Sync([&] {
        viewer_.BlockReceived(page, half, data);
        viewer_.AddArchiveLines(lines);
        if (pageDone)
            viewer_.ShowReceived(received);
    });
}

bool potok::AddConsoleLine()
{
    return Sync([this] { viewer_.AddConsoleLine(ConsoleText); });
}

bool potok::Log(const QString& text)
{
    // Whoever reads the trace sees what the operator saw, in its place among the bytes.
    if (trace_)
        trace_->Note(QStringLiteral("log: ") + text);
    ConsoleText = text;
    return AddConsoleLine();
}

bool potok::NotePurgeFailure()
{
    return Sync([this] { viewer_.NotePurgeFailure(); });
}

bool potok::ShowProcessing()
{
    return Sync([this] { viewer_.ShowProcessing(); });
}

bool potok::ResetReadButton()
{
    return Sync([this] { viewer_.ResetReadButton(); });
}

bool potok::StartDecoding()
{
    return Sync([this] { viewer_.StartDecoding(); });
}

void potok::run()
{
    DownloadResult result = Download();
    // Closing comes before the end note, so that an exchange still under way, and whatever Finish
    // reads, is in the trace ahead of it.
    ClosePort();
    if (trace_)
        trace_->Note(QStringLiteral("end: %1, %2 ms from opening")
                         .arg(QLatin1String(ResultName(result)))
                         .arg(trace_->Elapsed()));
    // The hand-off finds the port closed: the decoding pass runs while the operator
    // may already start the next download.
    if (result == DownloadResult::Complete && !(ShowProcessing() && StartDecoding()))
        result = DownloadResult::ViewerGone;
    // Stored after the hand-off, so Result() still gives Unfinished during StartDecoding, and a
    // viewer lost there is counted.
    result_ = result;
    // The thread's last act: whoever destroys it after wait() takes this lock too, an
    // ordering ThreadSanitizer can see (QThread's own lives in uninstrumented Qt).
    std::lock_guard lock(endMutex_);
}

void potok::ClosePort()
{
    // The exchange was built on *PortHandle and may still read from it in Finish, so it goes
    // first. Either may be null: a set-up that failed early has no exchange, and a port that did
    // not open has no handle.
    if (exchange_) {
        exchange_->Finish();
        exchange_.reset();
    }
    if (PortHandle) {
        PortHandle->Close();
        PortHandle.reset();
    }
}

DownloadResult potok::Download()
{
    ReceivedBytes = 0;
    const DownloadResult setUp = SetUp();
    if (setUp != DownloadResult::Unfinished)
        return setUp;
    return ReadArchive();
}

DownloadResult potok::SetUp()
{
    OpenResult opened = opener_->Open();
    PortHandle = std::move(opened.port);
    portLabel_ = messages::PortLabel(opened.name, opened.device);
    baud_ = opened.baud;
    if (!Running())
        return DownloadResult::Stopped;
    // Started before the port is checked, so a port that did not open or refused its settings
    // still leaves a trace. A stop during Open returns above and leaves the earlier trace file as
    // it was.
    if (!tracePath_.isEmpty())
        StartTrace(PortHandle != nullptr);
    // The flag passed on is true only when the port opened and Configure refused; the port then
    // stays in PortHandle until ClosePort.
    if (!PortHandle || !PortHandle->Configure(opened.baud))
        return ReportSetUpFailure(opened, PortHandle != nullptr);
    if (trace_) {
        const QStringList facts = PortHandle->Facts();
        for (const QString& fact : facts)
            trace_->Note(fact);
        trace_->Note(QStringLiteral("ms from opening > request < reply [bytes, ms the reply took]"));
        // The wrapper goes on before Purge and before the BlockExchange is built, so both use the
        // traced port. Wrapped later, the exchange would talk to the bare port and its bytes would
        // miss the trace.
        PortHandle = std::make_unique<TracingPort>(std::move(PortHandle), trace_);
    }
    if (!Running())
        return DownloadResult::Stopped;
    // A refused purge is reported but does not end the download; with both queues refused the
    // viewer is told twice.
    const PurgeResult purged = PortHandle->Purge();
    if ((!purged.inputOk && !NotePurgeFailure()) || (!purged.outputOk && !NotePurgeFailure()))
        return DownloadResult::ViewerGone;
    BlockExchange::Hooks hooks;
    hooks.running = [this] { return Running(); };
    hooks.viewerGone = [this] { return ViewerGone(); };
    hooks.log = [this](const QString& text) { return Log(text); };
    exchange_ = std::make_unique<BlockExchange>(*PortHandle, baud_, retries_, std::move(hooks));
    return DownloadResult::Unfinished;
}

DownloadResult potok::ReadArchive()
{
    QStringList lines;
    for (int p = 0; p < wire::kPages; ++p) {
        if (!Running())
            return DownloadResult::Stopped;
        for (int h = 0; h < wire::kHalves; ++h) {
            if (!Running())
                return DownloadResult::Stopped;
            const int block = BlockIndex(p, h);
            const BlockResult got = exchange_->Fetch(block);
            switch (got.kind) {
            case BlockResult::Kind::Damaged: return ReportDamage(got, block);
            case BlockResult::Kind::Stopped: return DownloadResult::Stopped;
            case BlockResult::Kind::ViewerGone: return DownloadResult::ViewerGone;
            case BlockResult::Kind::Data: break;
            }
            // A stop that came while the reply was read takes effect before its first
            // data byte: a block reaches the viewer whole or not at all.
            if (!Running())
                return DownloadResult::Stopped;
            lines.clear();
            AppendBlockLines(got.data, block == wire::kBlocks - 1, lines);
            if (!AddArchiveLines(lines, p, h, got.data))
                return DownloadResult::ViewerGone;
        }
        ReceivedBytes += 256;
    }
    // A stop during the last hand-over still counts: all blocks are in, yet the result is Stopped
    // and decoding does not start.
    return Running() ? DownloadResult::Complete : DownloadResult::Stopped;
}

void potok::StartTrace(bool portOpen)
{
    auto trace = std::make_shared<WireTrace>();
    QString why;
    if (!trace->Open(tracePath_, &why)) {
        // A trace is for support; the download goes on without it.
        Log(messages::TraceRefusedLine(tracePath_, why));
        return;
    }
    // Set only once the file is open: until then Log writes to the console alone, and a null
    // trace_ makes SetUp leave the port unwrapped.
    trace_ = std::move(trace);
    trace_->Note(QStringLiteral("GasArchive %1 wire trace, %2")
                     .arg(QStringLiteral(GA_VERSION), QDateTime::currentDateTime().toString(Qt::ISODate)));
    trace_->Note(QStringLiteral("port: ") + portLabel_);
    trace_->Note(QStringLiteral("line: %1 baud, 8 data bits, no parity, 1 stop bit, no flow control").arg(baud_));
    trace_->Note(QStringLiteral("retries: %1").arg(retries_));
    if (!portOpen)
        trace_->Note(QStringLiteral("the port did not open"));
    Log(messages::TraceLine(tracePath_));
}

DownloadResult potok::ReportSetUpFailure(const OpenResult& opened, bool configureRefused)
{
    // The chain stops at the first call the viewer does not take, and ViewerGone then replaces the
    // failure as the result.
    if (!Log(messages::Text(messages::kSetUpFailure)) || !Log(messages::SetUpFailureDetail(opened, configureRefused))
        || !ResetReadButton())
        return DownloadResult::ViewerGone;
    return DownloadResult::SetUpFailure;
}

DownloadResult potok::ReportDamage(const BlockResult& result, int block)
{
    if (!Log(messages::Text(messages::kWrongLength)) || !Log(messages::Text(messages::kCheckPort))
        || !Log(messages::DamagedDetail(portLabel_, baud_, result, block)) || !ResetReadButton())
        return DownloadResult::ViewerGone;
    return DownloadResult::WrongLength;
}
