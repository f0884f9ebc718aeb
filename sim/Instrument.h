#pragma once
// The instrument's side of the exchange, without any I/O: finding read requests in the
// incoming bytes and deciding what goes back for each, faults included.
#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

enum class FaultKind { None, Silent, Short, Long, Pause, Garbage, Hangup, Unplug };

struct Fault {
    FaultKind kind = FaultKind::None;
    long at = -1;  // the request (counted from 0) it strikes
};

// "KIND@N"; false when the text is not one.
bool ParseFault(const std::string& text, Fault* fault);

// How this instrument answers, beyond its archive.
struct Behaviour {
    Fault fault;
    std::map<long, int> delays;  // request (from 0) -> how late its reply comes, in ms
    bool framed = true;          // false: the reply's last two bytes are 00 00, no checksum
};

// "N:MS" (--delay-at) into behaviour->delays; false when the text is not one.
bool ParseDelay(const std::string& text, Behaviour* behaviour);

// Collects incoming bytes and hands out the read requests among them. Bytes that cannot
// begin a valid request are dropped one at a time, so the scanner falls back into step
// after noise or a request that fails its checks (which gets no reply).
class RequestScanner {
public:
    void Feed(const uint8_t* data, size_t count);
    // The next valid request, if a whole one is waiting.
    bool Next(int* page, int* half);
    // A partial request that stays partial is noise: the caller drops it after a pause.
    void Discard() { buffer_.clear(); }
    size_t Pending() const { return buffer_.size(); }

private:
    std::vector<uint8_t> buffer_;
};

struct ReplyPlan {
    std::vector<uint8_t> bytes;  // what to send; empty: no reply
    int pauseAfter = -1;         // a 300 ms gap after this many bytes
    int hangupAfter = -1;        // close the terminal after this many bytes
    int delayMs = 0;             // the reply starts this much later than it would
    bool unplug = false;         // no reply: the device goes away for good
};

// The reply to request number index for block (page, half) of a 65,536-byte archive.
ReplyPlan PlanReply(const std::vector<uint8_t>& archive, int page, int half, long index, const Behaviour& behaviour,
                    std::mt19937& rng);
