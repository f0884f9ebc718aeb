// A whole download over a port whose every answer comes from the input: open,
// configure and purge results, each reply (good, unframed, long, short, paused, a lost
// line, silence), a stop, a viewer that goes away, the number of retries. What must hold
// whatever the line does: no damaged reply ever becomes lines, each ending is the one
// its cause calls for, every request asked is answered before the port goes, and the
// port is closed once.
#include "FuzzCheck.h"
#include "FuzzTargets.h"
#include "common/RunGate.h"
#include "common/SyncChannel.h"
#include "link/PotokViewer.h"
#include "link/Protocol.h"
#include "link/SerialPort.h"
#include "link/potok.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

namespace fuzz {
namespace {

const QString kSetUpFailure = QStringLiteral("Порт закрыт. Не удалось инициировать опрос концентрации.");
const QString kWrongLength = QStringLiteral("Прочитано неверное количество байт!");
const QString kCheckPort = QStringLiteral("Проверьте порт!");
const QString kUnframed = QStringLiteral("Ответы прибора не содержат контрольной суммы: проверяется только их длина.");
constexpr int kBlocks = wire::kBlocks;

// Reads the script byte by byte; past its end every byte is 0.
struct Script {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool AtEnd() const { return at >= size; }
    uint8_t Next() { return at < size ? data[at++] : 0; }
};

// One reply as the port handed it to the download.
struct Read {
    int block = -1;       // the block asked for
    QByteArray bytes;     // what the read returned
    bool clean = false;   // 133 bytes, nothing behind them, framed or not as `framed` says
    bool framed = false;  // carries its checksum
};

// What the instrument sent, as the port handed it to the download.
struct WireLog {
    std::vector<Read> reads;  // in order
    std::vector<int> asked;   // blocks asked for, in order
    int livePorts = 0;        // port objects not yet destroyed
    int openPorts = 0;        // ports opened and not closed
    bool badRequest = false;  // a request that is no read request
};

class ScriptedPort : public SerialPort {
public:
    ScriptedPort(Script& script, WireLog& log, std::atomic<bool>& running, int stopAt, bool configureFails,
                 PurgeResult purge)
        : script_(script), log_(log), running_(running), stopAt_(stopAt), configureFails_(configureFails), purge_(purge)
    {
        ++log_.livePorts;
        ++log_.openPorts;
    }
    ~ScriptedPort() override { --log_.livePorts; }

    bool Configure(int baud) override { return baud == 19200 && !configureFails_; }
    PurgeResult Purge() override
    {
        pending_ = 0;
        return purge_;
    }
    bool Write(const QByteArray& bytes, const CancelCheck&) override
    {
        int page = -1, half = -1;
        const bool valid = bytes.size() == wire::kRequestSize
            && ParseReadRequest(reinterpret_cast<const uint8_t*>(bytes.constData()), &page, &half);
        log_.badRequest |= !valid;
        log_.asked.push_back(valid ? BlockIndex(page, half) : -1);
        return true;
    }
    // Returns at once: the script says what the wait would have brought.
    ReadResult ReadReply(int expected, const CancelCheck& cancelled) override
    {
        const int index = int(log_.reads.size());
        if (index == stopAt_)
            running_ = false;  // the operator presses Stop while this reply is awaited
        (void)cancelled();
        Read read;
        read.block = log_.asked.empty() ? -1 : log_.asked.back();
        ReadResult result;
        // Past the script's end the instrument falls silent: short inputs stay short runs,
        // and a complete download takes a script of one byte a block.
        if (!script_.AtEnd()) {
            const uint8_t control = script_.Next();
            if (control >= 0xF0) {
                // Fewer bytes than asked for: then silence, a lost line, or the rest after a gap.
                result.bytes.resize(script_.Next() % expected);
                for (char& c : result.bytes)
                    c = char(script_.Next());
                result.lineLost = control >= 0xF4 && control < 0xF8;
                if (control >= 0xF8)
                    pending_ = expected - int(result.bytes.size());
            } else {
                QByteArray data(wire::kBlockSize, Qt::Uninitialized);
                for (int k = 0; k < wire::kBlockSize; ++k)
                    data[k] = char(control >= 0xE0 ? script_.Next() : uint8_t(control ^ (index * 31 + k * 7)));
                const auto* d = reinterpret_cast<const uint8_t*>(data.constData());
                const bool unframed = control >= 0xC0 && control < 0xD0;
                result.bytes = unframed ? MakeUnframedReply(d) : MakeReply(d);
                if (control >= 0xD0 && control < 0xE0)
                    result.bytes += char(control);  // one byte too many
            }
        }
        read.bytes = result.bytes;
        read.framed = IsFramedReply(result.bytes);
        read.clean = result.bytes.size() == wire::kReplySize;
        log_.reads.push_back(read);
        return result;
    }
    int Drain(int, int, const CancelCheck&) override
    {
        const int bytes = pending_;
        pending_ = 0;
        return bytes;
    }
    void Close() override
    {
        FUZZ_CHECK(!closed_, "a port closed once");
        closed_ = true;
        --log_.openPorts;
    }

private:
    Script& script_;
    WireLog& log_;
    std::atomic<bool>& running_;
    int stopAt_;
    bool configureFails_;
    PurgeResult purge_;
    bool closed_ = false;
    int pending_ = 0;
};

class ScriptedOpener : public PortOpener {
public:
    ScriptedOpener(Script& script, WireLog& log, std::atomic<bool>& running, int stopAt, uint8_t flags)
        : script_(script), log_(log), running_(running), stopAt_(stopAt), flags_(flags)
    {}
    OpenResult Open() override
    {
        OpenResult result;
        result.baud = 19200;
        result.name = result.device = QStringLiteral("/dev/fuzz");
        if ((flags_ & 0x03) == 0x03) {
            result.failure = (flags_ & 0x40) ? OpenFailure::NoPermission : OpenFailure::Missing;
            return result;
        }
        result.port = std::make_unique<ScriptedPort>(script_, log_, running_, stopAt_, (flags_ & 0x0C) == 0x0C,
                                                     PurgeResult{!(flags_ & 0x10), !(flags_ & 0x20)});
        return result;
    }

private:
    Script& script_;
    WireLog& log_;
    std::atomic<bool>& running_;
    int stopAt_;
    uint8_t flags_;
};

// The viewer: records every call; may close its channel after a given number of line
// deliveries, as a window closing mid-download does.
class RecordingViewer : public PotokViewer {
public:
    QStringList lines, console, received;
    int lineCalls = 0, purgeNotes = 0, processing = 0, resets = 0, decodings = 0, blocks = 0;
    int closeAfter = -1;
    SyncChannel* channel = nullptr;

    void AddArchiveLines(const QStringList& more) override
    {
        lines += more;
        if (++lineCalls == closeAfter)
            channel->Close();
    }
    void AddConsoleLine(const QString& text) override { console << text; }
    void NotePurgeFailure() override { ++purgeNotes; }
    void ShowReceived(const QString& text) override { received << text; }
    void ShowProcessing() override { ++processing; }
    void ResetReadButton() override { ++resets; }
    void StartDecoding() override { ++decodings; }
    void BlockReceived(int, int, const QByteArray&) override { ++blocks; }
};

// potok's download, run on this thread: its SyncChannel calls then run at once, so one
// input gives one deterministic run with no thread or event loop.
class DirectPotok : public potok {
public:
    using potok::potok;
    using potok::run;
};

QString Hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

}  // namespace

// Input: flags, retries and stop position (2 bytes: the top two bits the retries, the
// rest the read at which Stop is pressed; 512 and above never), close position (1 byte),
// then one control byte per reply: below 0xC0 a good reply of patterned data; 0xC0-0xCF
// the same without its checksum (00 00); 0xD0-0xDF one byte too long; 0xE0-0xEF a good
// reply whose 128 data bytes follow; 0xF0 and above a short reply, its length and bytes
// following (0xF0-0xF3 then silence, 0xF4-0xF7 then a lost line, 0xF8-0xFF then the rest
// after a gap). When the script runs out, every further read is silent.
int DownloadOneInput(const uint8_t* data, size_t size)
{
    EnsureApplication();
    Script script{data, size};
    const uint8_t flags = script.Next();
    const uint8_t high = script.Next();
    const int retries = high >> 6;
    const int stopAt = (((high & 0x3F) << 8) | script.Next()) % 1024;
    const uint8_t closeByte = script.Next();

    WireLog log;
    std::atomic<bool> running{true};
    QObject context;
    auto channel = std::make_shared<SyncChannel>(&context);
    RecordingViewer viewer;
    viewer.channel = channel.get();
    if (flags & 0x80)
        viewer.closeAfter = closeByte * 4 + 1;
    DownloadResult result = DownloadResult::Unfinished;
    {
        auto opener = std::make_shared<ScriptedOpener>(script, log, running, stopAt, flags);
        DirectPotok download(viewer, channel, RunGate(running, StopToken()), opener, retries);
        download.run();
        result = download.Result();
    }
    const bool closed = channel->IsClosed();

    FUZZ_CHECK(result != DownloadResult::Unfinished, "a download that ran has a result");
    FUZZ_CHECK(log.livePorts == 0 && log.openPorts == 0, "the port is closed and released on every ending");
    FUZZ_CHECK(!log.badRequest, "every request is a read request");
    FUZZ_CHECK(viewer.lines.size() % 16 == 0 || viewer.lines.size() == 8192, "lines come whole blocks at a time");

    const bool setUpFailed = (flags & 0x03) == 0x03 || (flags & 0x0C) == 0x0C;
    if (setUpFailed) {
        FUZZ_CHECK(result == DownloadResult::SetUpFailure, "set-up failure result");
        FUZZ_CHECK(viewer.console.size() == 2 && viewer.console.first() == kSetUpFailure,
                   "the set-up failure line, then its cause");
        FUZZ_CHECK(viewer.console[1].startsWith(QStringLiteral("Порт /dev/fuzz, 19200 бод: ")),
                   "the cause names the port");
        FUZZ_CHECK(log.asked.empty() && viewer.lines.isEmpty() && viewer.decodings == 0,
                   "nothing read after a set-up failure");
        FUZZ_CHECK(viewer.resets == 1, "the Read button given back once after a set-up failure: nothing runs");
        FUZZ_CHECK(viewer.purgeNotes == 0, "no purge before set-up succeeded");
        return 0;
    }
    FUZZ_CHECK(viewer.purgeNotes == bool(flags & 0x10) + bool(flags & 0x20), "one note per failed purge");

    // Requests go block by block in address order; a block is asked again only after
    // a damaged reply, at most `retries` times (the first block once more, for the framing).
    std::vector<int> asks(kBlocks, 0);
    for (size_t i = 0; i < log.asked.size(); ++i) {
        const int b = log.asked[i];
        FUZZ_CHECK(b >= 0 && b < kBlocks, "a block of the archive");
        FUZZ_CHECK(i == 0 ? b == 0 : (b == log.asked[i - 1] || b == log.asked[i - 1] + 1), "blocks in order");
        ++asks[size_t(b)];
    }
    int retryLines = 0;
    for (const QString& line : viewer.console)
        retryLines += line.contains(QStringLiteral("Повторный запрос"));
    int extraAsks = 0;
    for (int b = 0; b < kBlocks; ++b) {
        FUZZ_CHECK(asks[size_t(b)] <= 1 + retries + (b == 0 ? 1 : 0), "no more requests than the retries allow");
        extraAsks += std::max(0, asks[size_t(b)] - 1);
    }
    const bool unframed = viewer.console.contains(kUnframed);
    FUZZ_CHECK(retryLines == extraAsks || (retryLines == extraAsks - 1 && asks[0] > 1),
               "every retry is logged; the first block's second ask for the framing is not a retry");
    // Every request is answered before the port goes (unless nobody is listening).
    if (!closed)
        FUZZ_CHECK(log.reads.size() == log.asked.size(), "every request's reply is read before the port is let go");

    // The reply each block's lines came from: the last one read for that block.
    const int fullBlocks = int(viewer.lines.size()) / 16;
    std::vector<const Read*> lastRead(kBlocks, nullptr);
    for (const Read& r : log.reads)
        if (r.block >= 0)
            lastRead[size_t(r.block)] = &r;
    for (int b = 0; b < fullBlocks && b < kBlocks; ++b) {
        const Read* accepted = lastRead[size_t(b)];
        FUZZ_CHECK(accepted != nullptr, "no lines without a reply");
        FUZZ_CHECK(accepted->clean, "lines come only from a reply of exactly 133 bytes");
        FUZZ_CHECK(accepted->framed || unframed, "a reply failing its check never becomes lines");
        const QByteArray blockData = ReplyData(accepted->bytes);
        for (int g = 0; g < 16; ++g) {
            const QString& line = viewer.lines[b * 16 + g];
            if (b == kBlocks - 1 && g == 15)
                FUZZ_CHECK(line == QStringLiteral("System info"), "the closing line");
            else
                FUZZ_CHECK(line == Hex(blockData.mid(g * 8, 8)), "an archive line is its group in hex");
        }
    }
    if (unframed) {
        // Judged so only on two replies to the first request with the same data.
        int same = 0;
        for (const Read& a : log.reads)
            for (const Read& b : log.reads)
                same += &a != &b && a.block == 0 && b.block == 0 && a.clean && b.clean && !a.framed
                    && ReplyData(a.bytes) == ReplyData(b.bytes);
        FUZZ_CHECK(same >= 2, "no checksum only after the same reply twice");
    }
    for (int i = 0; i < viewer.received.size(); ++i)
        FUZZ_CHECK(viewer.received[i] == potok::ReceivedText((i + 1) * 256), "received text after each page");

    const bool messages = viewer.console.contains(kWrongLength);
    switch (result) {
    case DownloadResult::Complete:
        FUZZ_CHECK(viewer.lines.size() == 8192 && viewer.received.size() == 256, "a complete download has every line");
        FUZZ_CHECK(!messages && viewer.resets == 0 && viewer.processing == 1 && viewer.decodings == 1,
                   "complete: handed over, no failure");
        FUZZ_CHECK(running && !closed, "complete only when nobody stopped it");
        break;
    case DownloadResult::Stopped:
        FUZZ_CHECK(!running, "stopped only by a stop");
        FUZZ_CHECK(!messages && viewer.resets == 0 && viewer.decodings == 0, "a stop is never an error");
        break;
    case DownloadResult::ViewerGone:
        FUZZ_CHECK(closed, "the viewer went only when it closed");
        FUZZ_CHECK(viewer.decodings == 0, "no decoding without a viewer");
        break;
    case DownloadResult::WrongLength: {
        FUZZ_CHECK(running && !closed, "a damaged reply ends a download nobody stopped");
        FUZZ_CHECK(viewer.console.size() >= 3
                       && viewer.console.mid(viewer.console.size() - 3, 2) == (QStringList{kWrongLength, kCheckPort}),
                   "the two wrong-length lines, then the cause");
        FUZZ_CHECK(
            viewer.console.last().startsWith(QStringLiteral("Порт /dev/fuzz, 19200 бод, блок %1 ").arg(fullBlocks)),
            "the cause names the port and the block");
        FUZZ_CHECK(viewer.resets == 1 && viewer.decodings == 0 && viewer.processing == 0, "the Read button comes back");
        FUZZ_CHECK(!log.reads.empty() && log.reads.back().block == fullBlocks, "the damaged block is the next one");
        const Read& last = log.reads.back();
        FUZZ_CHECK(!last.clean || (!last.framed && !unframed), "the last reply was damaged");
        break;
    }
    case DownloadResult::SetUpFailure:
    case DownloadResult::Unfinished: FUZZ_CHECK(false, "an ending the input cannot cause");
    }
    return 0;
}

}  // namespace fuzz
