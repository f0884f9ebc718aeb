#pragma once
// One block's exchange with the instrument, retries included: the request, the reply
// read to its end, the reply's checks, and what the line needs before the next
// request. Runs on the download thread; of the viewer it knows only a log callback.
//
// No byte of one exchange may pass for another's. So a reply is always read to its
// end (a stop does not cut it short; only a viewer that has gone does), one that ran
// long is damaged, a damaged one is followed by a quiet line and a purge before
// anything is asked again, and a request still out when the download ends is answered
// before the port is let go (Finish).
#include "link/FramingJudge.h"
#include "link/SerialPort.h"

#include <QByteArray>
#include <QString>

#include <functional>

// What can be wrong with the reply read for a block.
enum class ReplyFault {
    None,
    Silent,    // nothing within the read's time (27.1 s)
    Short,     // fewer than 133 bytes, then nothing
    Pause,     // fewer than 133 bytes, then the rest after a gap of over 200 ms
    Long,      // more than 133 bytes
    Checksum,  // a framing instrument's reply that fails its check
    Disagree,  // before the framing is known: two replies to one request differ, neither framed
    LineLost,  // the device failed during the read
};

struct BlockResult {
    enum class Kind { Data, Damaged, Stopped, ViewerGone };
    Kind kind = Kind::Data;
    QByteArray data;                      // Data: the block's 128 data bytes
    ReplyFault fault = ReplyFault::None;  // Damaged: what was wrong with the last reply
    int received = 0;                     // Damaged: bytes of the last reply
    int retries = 0;                      // retries asked for this block
};

class BlockExchange {
public:
    struct Hooks {
        std::function<bool()> running;            // false once the operator has stopped the download
        std::function<bool()> viewerGone;         // true once nobody is listening: end at once
        std::function<bool(const QString&)> log;  // a line for the log; false when the viewer has gone
    };

    // retries: how often a damaged block is asked again (0: once only).
    BlockExchange(SerialPort& port, int baud, int retries, Hooks hooks);

    // Reads block 0-511. With good data, and the download going on, the next block's
    // request is out already on return: the instrument answers while the caller hands
    // the data on, yet one exchange at a time, as this reply has been read in full.
    BlockResult Fetch(int block);

    // Reads to its end the reply to a request still out, before the port is let go,
    // so that it cannot reach the next download. Not when the viewer has gone.
    void Finish();

private:
    struct Assessment {
        ReplyFault fault = ReplyFault::None;
        bool askAgain = false;  // not damaged, but asked once more (framing not yet known)
        int received = 0;
    };

    void Ask(int block);
    Assessment Assess(int block, const ReadResult& reply);
    // Waits until the line has been quiet for the read's interval; bytes discarded.
    int Settle();

    SerialPort& port_;
    int retries_;
    int surplusGraceMs_;  // how long a reply that may run long is watched after its last byte
    Hooks hooks_;
    FramingJudge framing_;
    int asked_ = -1;     // the block whose request is out and whose reply is not read yet
    bool sent_ = false;  // whether that request went out whole
};
