#pragma once
// A port that plays a script instead of talking to a device: it answers each read
// request from an archive image, and can fail to open, to configure or to purge,
// answer short, stay silent until cancelled, and run a hook as a block is read.
#include "link/Protocol.h"
#include "link/SerialPort.h"

#include <QThread>
#include <QElapsedTimer>
#include <atomic>
#include <functional>
#include <memory>

struct PortScript {
    QByteArray archive;
    bool openOk = true;
    bool permissionDenied = false;
    bool configureOk = true;
    PurgeResult purge;
    int shortAt = -1;   // this request (from 0) is answered with 132 bytes
    int silentAt = -1;  // from this request on nothing comes until the read gives up
    std::function<void(int page, int half)> onRead;  // runs as a reply is read

    std::atomic<int> requests{0};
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
    PurgeResult Purge() override { return s_->purge; }
    void Write(const QByteArray& bytes, const CancelCheck&) override
    {
        valid_ = bytes.size() == 8 && ParseReadRequest(reinterpret_cast<const uint8_t*>(bytes.constData()), &page_, &half_);
    }
    QByteArray ReadReply(int expected, const CancelCheck& cancelled) override
    {
        const int index = s_->requests++;
        if (!valid_ || (s_->silentAt >= 0 && index >= s_->silentAt)) {
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 200 * expected + 500 && !cancelled())
                QThread::msleep(5);
            return {};
        }
        if (s_->onRead)
            s_->onRead(page_, half_);
        const QByteArray reply =
            MakeReply(reinterpret_cast<const uint8_t*>(s_->archive.constData()) + BlockAddress(page_, half_));
        return index == s_->shortAt ? reply.left(132) : reply;
    }
    void Close() override { s_->closed = true; }

private:
    std::shared_ptr<PortScript> s_;
    int page_ = 0, half_ = 0;
    bool valid_ = false;
};

class ScriptedOpener : public PortOpener {
public:
    explicit ScriptedOpener(std::shared_ptr<PortScript> s) : s_(std::move(s)) {}
    OpenResult Open() override
    {
        OpenResult r;
        r.baud = 19200;
        r.device = QStringLiteral("/dev/ttyScripted");
        r.permissionDenied = s_->permissionDenied;
        if (s_->openOk) {
            s_->opened = true;
            r.port = std::make_unique<ScriptedPort>(s_);
        }
        return r;
    }

private:
    std::shared_ptr<PortScript> s_;
};
