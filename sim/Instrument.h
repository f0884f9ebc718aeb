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

// Every fault the simulator plays, one line each: its name in --fault KIND@N and what it
// does to the reply to request N. ParseFault, the usage text and the tests read this
// table; what a fault does to the bytes is PlanReply's.
struct FaultName {
    FaultKind kind;
    const char* name;
    const char* effect;
};
inline constexpr FaultName kFaults[] = {
    {FaultKind::Silent, "silent", "no reply to request N nor to any after it"},
    {FaultKind::Short, "short", "the reply one byte short"},
    {FaultKind::Long, "long", "the reply with one byte too many"},
    {FaultKind::Pause, "pause", "a 300 ms pause after the reply's first 60 bytes"},
    {FaultKind::Garbage, "garbage", "random bytes of the reply's length"},
    {FaultKind::Hangup, "hangup", "the line hangs up after 60 bytes; a fresh terminal follows"},
    {FaultKind::Unplug, "unplug", "the device goes away: the terminal is closed and its link removed"},
};

struct Fault {
    FaultKind kind = FaultKind::None;
    long at = -1;  // the request (counted from 0) it strikes
};

// "KIND@N", KIND a name of kFaults; false when the text is not one.
bool ParseFault(const std::string& text, Fault* fault);

// The fault names, "silent, short, …", for usage texts.
std::string FaultNames();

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
    int pauseAfter = -1;         // a gap of kPauseMs after this many bytes
    int hangupAfter = -1;        // close the terminal after this many bytes
    int delayMs = 0;             // the reply starts this much later than it would
    bool unplug = false;         // no reply: the device goes away for good

    static constexpr int kPauseMs = 300;
};

// The reply to request number index for block (page, half) of a 65,536-byte archive.
ReplyPlan PlanReply(const std::vector<uint8_t>& archive, int page, int half, long index, const Behaviour& behaviour,
                    std::mt19937& rng);
