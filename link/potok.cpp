#include "link/potok.h"

#include <QElapsedTimer>

#include "link/Protocol.h"
#include "link/QtSerialPort.h"

#include <QStringList>

namespace {
const char kSetUpFailure[] = "Порт закрыт. Не удалось инициировать опрос концентрации.";
const char kWrongLength[] = "Прочитано неверное количество байт!";
const char kCheckPort[] = "Проверьте порт!";
const char kHex[] = "0123456789ABCDEF";
}  // namespace

potok::potok(PotokViewer& viewer, std::shared_ptr<SyncChannel> sync, RunGate gate,
             std::shared_ptr<PortOpener> opener, QObject* parent)
    : QThread(parent),
      viewer_(viewer),
      sync_(std::move(sync)),
      gate_(std::move(gate)),
      opener_(opener ? std::move(opener) : std::make_shared<QtPortOpener>())
{
}

potok::~potok()
{
    // Whoever deletes a running download first stops it; a read in progress sees the
    // token within half a second. A finished download leaves the token alone: the
    // decoding pass it handed over to runs under the same token.
    if (isRunning())
        gate_.Stop().RequestStop();
    wait();
    std::lock_guard lock(endMutex_);
}

QString potok::ReceivedText(int32_t bytes)
{
    if (bytes <= 4096)
        return QStringLiteral("Получено: %1 Байт").arg(bytes);
    return QStringLiteral("Получено: %1 KБ").arg(bytes / 1024);
}

bool potok::Running() const
{
    return gate_.Running();
}

bool potok::Sync(const std::function<void()>& fn)
{
    return sync_->Call(fn);
}

bool potok::AddArchiveLines(const QStringList& lines, int page, int half, const QByteArray& data)
{
    return Sync([&] {
        viewer_.BlockReceived(page, half, data);
        if (!lines.isEmpty())
            viewer_.AddArchiveLines(lines);
    });
}

bool potok::AddConsoleLine()
{
    return Sync([this] { viewer_.AddConsoleLine(ConsoleText); });
}

bool potok::NotePurgeFailure()
{
    return Sync([this] { viewer_.NotePurgeFailure(); });
}

bool potok::ShowReceived()
{
    const QString text = ReceivedText(ReceivedBytes);
    return Sync([&] { viewer_.ShowReceived(text); });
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

void potok::DrainReply()
{
    // A stop cut a reply short, or came while the next block's request was out: the
    // instrument goes on sending. Those bytes are let in here, not left on the line for
    // the next download (whose purge may come before they arrive) to take as its own.
    // Quiet for 200 ms after the last byte ends it; a silent line costs 400 ms at most.
    QElapsedTimer clock;
    clock.start();
    PortHandle->ReadReply(2 * wire::kReplySize, [&] { return clock.elapsed() > 400 || sync_->IsClosed(); });
    awaitingReply_ = false;
}

void potok::ClosePort()
{
    if (PortHandle) {
        if (awaitingReply_ && !Running() && !sync_->IsClosed())
            DrainReply();
        PortHandle->Close();
        PortHandle.reset();
    }
}

void potok::run()
{
    Download();
    ClosePort();
    // The thread's last act: whoever destroys it after wait() takes this lock too, an
    // ordering ThreadSanitizer can see (QThread's own lives in uninstrumented Qt).
    std::lock_guard lock(endMutex_);
}

void potok::Download()
{
    ReceivedBytes = 0;
    if (SetUp() == Flow::End || ReadArchive() == Flow::End) {
        ClosePort();
        return;
    }
    if (!Running()) {
        ClosePort();
        return;
    }
    ClosePort();
    if (!ShowProcessing())
        return;
    StartDecoding();
}

potok::Flow potok::SetUp()
{
    OpenResult opened = opener_->Open();
    PortHandle = std::move(opened.port);
    if (!Running())
        return Flow::End;
    if (!PortHandle || !PortHandle->Configure(opened.baud)) {
        ClosePort();
        ConsoleText = QString::fromUtf8(kSetUpFailure);
        if (!AddConsoleLine())
            return Flow::End;
        if (opened.permissionDenied) {
            ConsoleText = QStringLiteral("Нет доступа к %1: пользователю нужен доступ к последовательным портам "
                                         "(в Debian — группа dialout).")
                              .arg(opened.device);
            AddConsoleLine();
        }
        return Flow::End;
    }
    if (!Running())
        return Flow::End;
    const PurgeResult purged = PortHandle->Purge();
    if (!purged.inputOk && !NotePurgeFailure())
        return Flow::End;
    if (!purged.outputOk && !NotePurgeFailure())
        return Flow::End;
    return Flow::Go;
}

potok::Flow potok::ReadArchive()
{
    // A stop, or a viewer that has gone, ends a wait on the wire early.
    const CancelCheck cancelled = [this] { return !Running() || sync_->IsClosed(); };
    auto ask = [&](int page, int half) {
        const auto request = MakeReadRequest(page, half);
        PortHandle->Write(QByteArray(reinterpret_cast<const char*>(request.data()), int(request.size())), cancelled);
        awaitingReply_ = true;
    };
    QStringList lines;
    bool asked = false;  // the request for the coming block has gone out already
    for (int p = 0; p < wire::kPages; ++p) {
        if (!Running())
            return Flow::End;
        for (int h = 0; h < wire::kHalves; ++h) {
            if (!Running())
                return Flow::End;
            LineText.clear();

            // Ask for the block (unless already asked) and wait for its reply.
            if (!asked)
                ask(p, h);
            asked = false;
            const QByteArray reply = PortHandle->ReadReply(wire::kReplySize, cancelled);
            if (IsReplyLengthRight(reply.size()))
                awaitingReply_ = false;
            if (!IsReplyLengthRight(reply.size())) {
                // A read cut short by a stop is no fault of the instrument: end quietly.
                if (cancelled())
                    return Flow::End;
                ConsoleText = QString::fromUtf8(kWrongLength);
                if (!AddConsoleLine())
                    return Flow::End;
                ConsoleText = QString::fromUtf8(kCheckPort);
                if (!AddConsoleLine())
                    return Flow::End;
                ResetReadButton();
                return Flow::End;
            }

            // Ask for the next block at once: the instrument answers while the viewer
            // takes this one, so the viewer's pace does not add to the wire's. Still one
            // exchange at a time: this reply has been read in full.
            const bool lastBlock = p == wire::kPages - 1 && h == wire::kHalves - 1;
            if (!lastBlock && Running()) {
                ask(h == 0 ? p : p + 1, 1 - h);
                asked = true;
            }

            // Build the block's archive lines: one per 8-byte group, in address order.
            const QByteArray data = ReplyData(reply);
            lines.clear();
            for (int k = 0; k < wire::kBlockSize; ++k) {
                if (!Running()) {
                    // What the viewer would hold had each line gone over on its own.
                    AddArchiveLines(lines, p, h, data);
                    return Flow::End;
                }
                if (k > 0 && k % 8 == 0) {
                    lines.append(LineText);
                    LineText.clear();
                }
                const auto byte = uint8_t(data[k]);
                LineText += QLatin1Char(kHex[byte >> 4]);
                LineText += QLatin1Char(kHex[byte & 0x0F]);
                if (lastBlock && k == wire::kBlockSize - 1) {
                    LineText = QStringLiteral("System info");
                    lines.append(LineText);
                }
            }
            // Group 15 holds a record like the others; dropping it would lose one in sixteen.
            if (!lastBlock)
                lines.append(LineText);
            if (!AddArchiveLines(lines, p, h, data))
                return Flow::End;
        }
        ReceivedBytes += 256;
        if (!ShowReceived())
            return Flow::End;
    }
    return Flow::Go;
}
