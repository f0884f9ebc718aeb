#pragma once
// Whether the instrument frames its replies, learned from its replies in each download.
//
// The instrument's own framing is not documented: a reply is 133 bytes whose first
// three and last two are its own business. Replies that begin 01 41 and end with the
// CRC-16/MODBUS of their first 131 bytes show an instrument that frames them, and from
// then on a reply that fails that check is damaged. An instrument whose replies do not
// carry it keeps the length-only rule. Pure: no port, no clock.
#include <QByteArray>

#include <vector>

class FramingJudge {
public:
    enum class Verdict {
        Accept,       // take the reply's data
        AskAgain,     // the first reply failed the check before the framing was known: ask once more
        BadChecksum,  // a framing instrument's reply that fails the check
        Disagree,     // before the framing is known, a reply whose data is unlike every earlier one's
    };

    // Judges a reply of exactly 133 bytes. Until the framing is known every reply
    // judged is one to the same request (the first block's): a download judges its
    // framing there.
    Verdict Judge(const QByteArray& reply);

    bool Known() const { return state_ != State::Unknown; }
    bool Framed() const { return state_ == State::Framed; }
    // True once, after the judge has found that the replies carry no checksum.
    bool TakeUnframedNews();

private:
    enum class State { Unknown, Framed, Unframed };
    State state_ = State::Unknown;
    // The data of the replies to the first request that failed the check. A noisy line
    // gives new data each time; an instrument that frames nothing gives the same twice.
    std::vector<QByteArray> unchecked_;
    bool news_ = false;
};
