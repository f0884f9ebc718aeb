#include "link/BlockExchange.h"

#include "link/DownloadMessages.h"
#include "link/Protocol.h"

#include <algorithm>

namespace {
// The longest a reply read may take by the link's timeouts: settling a line that keeps
// sending gives up after as long.
constexpr int kReadTotalMs = wire::kReadPerByteMs * wire::kReplySize + wire::kReadConstantMs;

// How long to watch for a byte behind a reply's last: three byte times (10 bits a
// byte), and never under 2 ms, as adapters hand bytes on in bursts.
int SurplusGraceMs(int baud) { return std::max(2, 3 * 10000 / std::max(1, baud) + 1); }
}  // namespace

BlockExchange::BlockExchange(SerialPort& port, int baud, int retries, Hooks hooks)
    : port_(port), retries_(std::max(0, retries)), surplusGraceMs_(SurplusGraceMs(baud)), hooks_(std::move(hooks))
{}

void BlockExchange::Ask(int block)
{
    const auto request = MakeReadRequest(BlockPage(block), BlockHalf(block));
    // A request that did not go out whole has no reply to wait for when the download is
    // stopped (Finish); the download itself meets the silence as it would.
    sent_ = port_.Write(QByteArray(reinterpret_cast<const char*>(request.data()), int(request.size())),
                        hooks_.viewerGone);
    asked_ = block;
}

int BlockExchange::Settle() { return port_.Drain(wire::kReadIntervalMs, kReadTotalMs, hooks_.viewerGone); }

BlockExchange::Assessment BlockExchange::Assess(int block, const ReadResult& reply)
{
    Assessment a;
    a.received = int(reply.bytes.size());
    if (a.received < wire::kReplySize) {
        a.fault = reply.lineLost ? ReplyFault::LineLost : a.received == 0 ? ReplyFault::Silent : ReplyFault::Short;
        return a;
    }
    if (a.received == wire::kReplySize && (!framing_.Framed() || block == wire::kBlocks - 1)) {
        // A surplus byte that comes a moment late would be the first of the next reply
        // read. A framing instrument's next reply would then fail its check; without
        // the check, and after the last reply, only a look behind the reply shows it.
        a.received += port_.Drain(surplusGraceMs_, surplusGraceMs_, hooks_.viewerGone);
    }
    if (a.received > wire::kReplySize) {
        a.fault = ReplyFault::Long;
        return a;
    }
    switch (framing_.Judge(reply.bytes)) {
    case FramingJudge::Verdict::Accept: break;
    case FramingJudge::Verdict::AskAgain: a.askAgain = true; break;
    case FramingJudge::Verdict::BadChecksum: a.fault = ReplyFault::Checksum; break;
    case FramingJudge::Verdict::Disagree: a.fault = ReplyFault::Disagree; break;
    }
    return a;
}

BlockResult BlockExchange::Fetch(int block)
{
    BlockResult result;
    auto end = [&result](BlockResult::Kind kind) {
        result.kind = kind;
        return result;
    };
    for (;;) {
        if (asked_ != block)
            Ask(block);
        const ReadResult reply = port_.ReadReply(wire::kReplySize, hooks_.viewerGone);
        asked_ = -1;
        if (hooks_.viewerGone())
            return end(BlockResult::Kind::ViewerGone);
        Assessment a = Assess(block, reply);
        if (a.fault == ReplyFault::None && !a.askAgain) {
            if (framing_.TakeUnframedNews() && !hooks_.log(messages::UnframedLine()))
                return end(BlockResult::Kind::ViewerGone);
            result.data = ReplyData(reply.bytes);
            if (hooks_.running() && block + 1 < wire::kBlocks)
                Ask(block + 1);
            return end(BlockResult::Kind::Data);
        }

        // Whatever is still coming belongs to this reply: let it in before anything
        // else is asked, or before the port is let go. Bytes after a gap show a pause
        // inside the reply rather than a short one.
        if (a.fault != ReplyFault::Silent && a.fault != ReplyFault::LineLost) {
            const int more = Settle();
            if (a.fault == ReplyFault::Short && more > 0)
                a.fault = ReplyFault::Pause;
            if (a.fault == ReplyFault::Long)
                a.received += more;
        }
        if (hooks_.viewerGone())
            return end(BlockResult::Kind::ViewerGone);
        if (!hooks_.running())
            return end(BlockResult::Kind::Stopped);
        if (!a.askAgain) {
            // Silence already took the read's whole time, and a lost device cannot answer.
            const bool hopeless = a.fault == ReplyFault::Silent || a.fault == ReplyFault::LineLost;
            if (hopeless || result.retries == retries_) {
                result.fault = a.fault;
                result.received = a.received;
                return end(BlockResult::Kind::Damaged);
            }
            ++result.retries;
            if (!hooks_.log(messages::RetryLine(block, a.fault, a.received, result.retries, retries_)))
                return end(BlockResult::Kind::ViewerGone);
        }
        // The line is quiet: nothing of this reply is left to be taken for the next.
        port_.Purge();
    }
}

void BlockExchange::Finish()
{
    if (asked_ < 0 || !sent_ || hooks_.viewerGone())
        return;
    const ReadResult reply = port_.ReadReply(wire::kReplySize, hooks_.viewerGone);
    asked_ = -1;
    const auto received = reply.bytes.size();
    if (received != wire::kReplySize && received > 0 && !reply.lineLost && !hooks_.viewerGone())
        Settle();
}
