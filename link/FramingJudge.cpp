#include "link/FramingJudge.h"

#include "link/Protocol.h"

#include <algorithm>

FramingJudge::Verdict FramingJudge::Judge(const QByteArray& reply)
{
    switch (state_) {
    case State::Framed: return IsFramedReply(reply) ? Verdict::Accept : Verdict::BadChecksum;
    case State::Unframed: return Verdict::Accept;
    case State::Unknown: break;
    }
    if (IsFramedReply(reply)) {
        // Noise passing a 16-bit check and a 2-byte header by chance is one in 2^32.
        state_ = State::Framed;
        return Verdict::Accept;
    }
    // Only the data is compared: without a checksum the leading and trailing bytes are
    // the instrument's own business, and may change from one reply to the next.
    const QByteArray data = ReplyData(reply);
    if (std::find(unchecked_.begin(), unchecked_.end(), data) != unchecked_.end()) {
        // The same data twice for one request: the instrument's own reply, unframed.
        state_ = State::Unframed;
        news_ = true;
        unchecked_.clear();
        return Verdict::Accept;
    }
    unchecked_.push_back(data);
    return unchecked_.size() == 1 ? Verdict::AskAgain : Verdict::Disagree;
}

bool FramingJudge::TakeUnframedNews()
{
    const bool news = news_;
    news_ = false;
    return news;
}
