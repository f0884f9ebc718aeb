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
constexpr int kBlocks = wire::kPages * wire::kHalves;

// Reads the script byte by byte; past its end every byte is 0.
struct Script {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool AtEnd() const { return at >= size; }
    uint8_t Next() { return at < size ? data[at++] : 0; }
};

// What the instrument sent, as the port handed it to the download.
struct WireLog {
    std::vector<QByteArray> blocks;  // data of the replies of the right length, in order
    int requests = 0;                // requests written
    int reads = 0;                   // ReadReply calls
    int livePorts = 0;               // port objects not yet destroyed
    int openPorts = 0;               // ports opened and not closed
    bool misorderedRequest = false;  // a request other than the next block's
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
    PurgeResult Purge() override { return purge_; }
    void Write(const QByteArray& bytes, const CancelCheck&) override
    {
        int page = -1, half = -1;
        const bool valid = bytes.size() == wire::kRequestSize &&
                           ParseReadRequest(reinterpret_cast<const uint8_t*>(bytes.constData()), &page, &half);
        if (!valid || page * 2 + half != log_.requests)
            log_.misorderedRequest = true;
        ++log_.requests;
    }
    // Returns at once: the script says what the wait would have brought.
    QByteArray ReadReply(int expected, const CancelCheck& cancelled) override
    {
        const int index = log_.reads++;
        if (index == stopAt_)
            running_ = false;  // the operator presses Stop while this reply is awaited
        (void)cancelled();
        // Past the script's end the instrument falls silent: short inputs stay short runs,
        // and a complete download takes a script of one byte a block.
        if (script_.AtEnd())
            return {};
        const uint8_t control = script_.Next();
        QByteArray reply;
        if (control >= 0xF0) {
            // A timeout or a broken line: fewer bytes than asked for.
            reply.resize(script_.Next() % expected);
            for (char& c : reply)
                c = char(script_.Next());
            return reply;
        }
        QByteArray data(wire::kBlockSize, Qt::Uninitialized);
        for (int k = 0; k < wire::kBlockSize; ++k)
            data[k] = char(control >= 0xE0 ? script_.Next() : uint8_t(control ^ (index * 31 + k * 7)));
        log_.blocks.push_back(data);
        return MakeReply(reinterpret_cast<const uint8_t*>(data.constData()));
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
};

class ScriptedOpener : public PortOpener {
public:
    ScriptedOpener(Script& script, WireLog& log, std::atomic<bool>& running, int stopAt, uint8_t flags)
        : script_(script), log_(log), running_(running), stopAt_(stopAt), flags_(flags)
    {
    }
    OpenResult Open() override
    {
        OpenResult result;
        result.baud = 19200;
        result.device = QStringLiteral("/dev/fuzz");
        if ((flags_ & 0x03) == 0x03) {
            result.permissionDenied = flags_ & 0x40;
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

QString Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

}  // namespace

// Input: flags, stop position (2 bytes), close position (1 byte), then one control byte
// per reply (below 0xE0: a good reply of patterned data; 0xE0-0xEF: a good reply whose
// 128 data bytes follow; 0xF0 and above: a short reply, its length and bytes follow).
// When the script runs out, every further read times out empty.
int DownloadOneInput(const uint8_t* data, size_t size)
{
    EnsureApplication();
    Script script{data, size};
    const uint8_t flags = script.Next();
    const int stopAt = ((script.Next() << 8) | script.Next()) % 1024;  // 512 and above: never
    const uint8_t closeByte = script.Next();

    WireLog log;
    std::atomic<bool> running{true};
    QObject context;
    auto channel = std::make_shared<SyncChannel>(&context);
    RecordingViewer viewer;
    viewer.channel = channel.get();
    if (flags & 0x80)
        viewer.closeAfter = closeByte * 4 + 1;
    {
        auto opener = std::make_shared<ScriptedOpener>(script, log, running, stopAt, flags);
        DirectPotok download(viewer, channel, RunGate(running, StopToken()), opener);
        download.run();
    }

    FUZZ_CHECK(log.livePorts == 0 && log.openPorts == 0, "the port is closed and released on every ending");
    FUZZ_CHECK(!log.misorderedRequest, "requests go block by block in address order");
    FUZZ_CHECK(viewer.lines.size() % 16 == 0 || viewer.lines.size() == 8192, "lines come whole blocks at a time");

    const bool setUpFailed = (flags & 0x03) == 0x03 || (flags & 0x0C) == 0x0C;
    if (setUpFailed) {
        FUZZ_CHECK(!viewer.console.isEmpty() && viewer.console.first() == kSetUpFailure, "set-up failure message");
        FUZZ_CHECK(viewer.console.size() == 1 || ((flags & 0x03) == 0x03 && (flags & 0x40) && viewer.console.size() == 2),
                   "one line, and a second one only for a refused access");
        FUZZ_CHECK(log.requests == 0 && viewer.lines.isEmpty() && viewer.resets == 0 && viewer.decodings == 0,
                   "nothing read after a set-up failure");
        FUZZ_CHECK(viewer.purgeNotes == 0, "no purge before set-up succeeded");
        return 0;
    }
    FUZZ_CHECK(viewer.purgeNotes == bool(flags & 0x10) + bool(flags & 0x20), "one note per failed purge");

    // Every line the viewer holds is the hex of its group, in address order.
    const int fullBlocks = int(viewer.lines.size()) / 16;
    FUZZ_CHECK(fullBlocks <= int(log.blocks.size()), "no lines without a reply");
    for (int b = 0; b < fullBlocks && b < kBlocks; ++b) {
        for (int g = 0; g < 16; ++g) {
            const QString& line = viewer.lines[b * 16 + g];
            if (b == kBlocks - 1 && g == 15)
                FUZZ_CHECK(line == QStringLiteral("System info"), "the closing line");
            else
                FUZZ_CHECK(line == Hex(log.blocks[size_t(b)].mid(g * 8, 8)), "an archive line is its group in hex");
        }
    }
    for (int i = 0; i < viewer.received.size(); ++i)
        FUZZ_CHECK(viewer.received[i] == potok::ReceivedText((i + 1) * 256), "received text after each page");

    const bool closed = channel->IsClosed();
    const bool complete = viewer.decodings == 1;
    if (complete) {
        FUZZ_CHECK(viewer.lines.size() == 8192 && viewer.received.size() == 256, "a complete download has every line");
        FUZZ_CHECK(viewer.console.isEmpty() && viewer.resets == 0 && viewer.processing == 1, "complete: no message");
        FUZZ_CHECK(running && stopAt >= kBlocks, "complete only when nobody stopped it");
        return 0;
    }
    FUZZ_CHECK(viewer.decodings == 0 && viewer.processing <= 1, "no decoding after an unfinished download");
    const bool shortReply = log.reads > 0 && int(log.blocks.size()) < log.reads;
    if (!running || closed) {
        // Stopped, or the viewer went away: quiet, whatever the wire did.
        FUZZ_CHECK(viewer.resets == 0 || viewer.console.size() == 2, "a stop adds no message of its own");
        if (!closed)
            FUZZ_CHECK(viewer.console.isEmpty() && viewer.resets == 0, "a stop is never an error");
        return 0;
    }
    FUZZ_CHECK(shortReply, "a download ends early only on a stop, a closed viewer or a short reply");
    FUZZ_CHECK(viewer.console == (QStringList{kWrongLength, kCheckPort}), "the two wrong-length lines");
    FUZZ_CHECK(viewer.resets == 1, "the Read button comes back");
    FUZZ_CHECK(viewer.lines.size() == qsizetype(log.blocks.size()) * 16, "the lines of every good block so far");
    FUZZ_CHECK(log.reads == int(log.blocks.size()) + 1, "no request after the short reply");
    return 0;
}

}  // namespace fuzz
