#pragma once
// A port that plays a script instead of talking to a device: it answers each read
// request from an archive image, and can fail to open, to configure or to purge, damage
// the reply to a given request in each of the ways a line does, stay silent, and run a
// hook as a block is read.
#include "link/Protocol.h"
#include "link/SerialPort.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// What goes wrong with one reply.
enum class Damage {
    Short,     // 132 bytes, then nothing
    Long,      // 134 bytes
    Garbage,   // 133 bytes of noise
    Pause,     // 60 bytes, a gap, then the other 73 (the read ends at the gap)
    LineLost,  // 60 bytes, then the device fails
    Unframed,  // the right data, but 00 00 where the checksum goes
};

struct PortScript {
    QByteArray archive;
    bool openOk = true;
    OpenFailure failure = OpenFailure::Missing;  // why the port does not open
    bool configureOk = true;
    PurgeResult purge;
    bool framed = true;                              // false: every reply ends 00 00, no checksum
    std::map<int, Damage> damage;                    // request (counted from 0) -> what happens to its reply
    int silentAt = -1;                               // from this request on nothing comes
    int writeFailsAt = -1;                           // this request (from 0) does not go out
    int silenceMs = 200 * 133 + 500;                 // how long a silent read waits (the link's limit)
    std::function<void(int page, int half)> onRead;  // runs as a reply is read

    // Written on the download thread, read by the test once it has ended.
    std::vector<int> asked;        // blocks asked for, in order
    std::atomic<int> requests{0};  // replies read
    std::atomic<int> purges{0};
    std::atomic<int> drained{0};  // bytes the download let in to quieten the line
    std::atomic<bool> opened{false};
    std::atomic<bool> closed{false};
    std::atomic<int> baud{0};
};

class ScriptedPort : public SerialPort {
public:
    explicit ScriptedPort(std::shared_ptr<PortScript> s) : s_(std::move(s)) {}
    ~ScriptedPort() override { Close(); }

    bool Configure(int baud) override
    {
        s_->baud = baud;
        return s_->configureOk;
    }
    PurgeResult Purge() override
    {
        ++s_->purges;
        pending_ = 0;
        return s_->purge;
    }
    bool Write(const QByteArray& bytes, const CancelCheck&) override
    {
        valid_ =
            bytes.size() == 8 && ParseReadRequest(reinterpret_cast<const uint8_t*>(bytes.constData()), &page_, &half_);
        s_->asked.push_back(valid_ ? BlockIndex(page_, half_) : -1);
        if (int(s_->asked.size()) - 1 == s_->writeFailsAt) {
            valid_ = false;  // nothing went out: nothing will answer
            return false;
        }
        return true;
    }
    ReadResult ReadReply(int expected, const CancelCheck& cancelled) override
    {
        const int index = s_->requests++;
        if (!valid_ || (s_->silentAt >= 0 && index >= s_->silentAt)) {
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < s_->silenceMs && !cancelled())
                QThread::msleep(5);
            return {};
        }
        if (s_->onRead)
            s_->onRead(page_, half_);
        const auto* data = reinterpret_cast<const uint8_t*>(s_->archive.constData()) + BlockAddress(page_, half_);
        QByteArray reply = s_->framed ? MakeReply(data) : MakeUnframedReply(data);
        const auto damage = s_->damage.find(index);
        if (damage == s_->damage.end())
            return {reply};
        switch (damage->second) {
        case Damage::Short: return {reply.left(132)};
        case Damage::Long: return {reply + QByteArray(1, '\0')};
        case Damage::Garbage:
            for (int i = 0; i < reply.size(); ++i)
                reply[i] = char((i * 151 + index * 97) ^ 0x5A);
            return {reply};
        case Damage::Pause: pending_ = expected - 60; return {reply.left(60)};
        case Damage::LineLost: return {reply.left(60), true};
        case Damage::Unframed: return {MakeUnframedReply(data)};
        }
        return {reply};
    }
    int Drain(int, int, const CancelCheck&) override
    {
        const int bytes = pending_;
        pending_ = 0;
        s_->drained += bytes;
        return bytes;
    }
    void Close() override { s_->closed = true; }

private:
    std::shared_ptr<PortScript> s_;
    int page_ = 0, half_ = 0;
    bool valid_ = false;
    int pending_ = 0;  // bytes still on their way after a read that ended at a gap
};

class ScriptedOpener : public PortOpener {
public:
    explicit ScriptedOpener(std::shared_ptr<PortScript> s) : s_(std::move(s)) {}
    OpenResult Open() override
    {
        OpenResult r;
        r.baud = 19200;
        r.name = QStringLiteral("COM7");
        r.device = QStringLiteral("/dev/ttyScripted");
        if (s_->openOk) {
            s_->opened = true;
            r.port = std::make_unique<ScriptedPort>(s_);
        } else {
            r.failure = s_->failure;
        }
        return r;
    }

private:
    std::shared_ptr<PortScript> s_;
};
