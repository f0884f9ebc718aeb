/*
 * Turns option texts into a Behaviour, cuts read requests out of a byte buffer and plans the reply
 * to each. Faults and delays are matched by the request index the caller passes, so it must count
 * every request once, from 0. PlanReply alters bytes itself, but only records delays, pauses and
 * hangups in the plan for the sender to carry out.
 */
#include "sim/Instrument.h"

#include "link/Protocol.h"

#include <algorithm>
#include <cstdlib>

bool ParseFault(const std::string& text, Fault* fault)
{
    const size_t at = text.find('@');
    if (at == std::string::npos || at + 1 >= text.size())
        return false;
    const std::string kind = text.substr(0, at);
    const auto found = std::find_if(std::begin(kFaults), std::end(kFaults), [&](auto& k) { return kind == k.name; });
    if (found == std::end(kFaults))
        return false;
    const std::string number = text.substr(at + 1);
    // Digits only, since strtol would also take signs and leading spaces; nine of them fit even a
    // 32-bit long. The output is written only once all checks have passed.
    if (number.find_first_not_of("0123456789") != std::string::npos || number.size() > 9)
        return false;
    fault->kind = found->kind;
    fault->at = std::strtol(number.c_str(), nullptr, 10);
    return true;
}

std::string FaultNames()
{
    std::string names;
    for (const FaultName& fault : kFaults)
        names += (names.empty() ? "" : ", ") + std::string(fault.name);
    return names;
}

bool ParseDelay(const std::string& text, Behaviour* behaviour)
{
    const size_t colon = text.find(':');
    // An empty index must be refused here: it would pass the digit check below and be read as
    // request 0.
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size())
        return false;
    const std::string index = text.substr(0, colon);
    const std::string ms = text.substr(colon + 1);
    for (const std::string* number : {&index, &ms})
        if (number->find_first_not_of("0123456789") != std::string::npos || number->size() > 9)
            return false;
    // "2:1500" makes request 2 late by 1500 ms; a repeated index replaces the earlier delay.
    behaviour->delays[std::strtol(index.c_str(), nullptr, 10)] = int(std::strtol(ms.c_str(), nullptr, 10));
    return true;
}

void RequestScanner::Feed(const uint8_t* data, size_t count) { buffer_.insert(buffer_.end(), data, data + count); }

bool RequestScanner::Next(int* page, int* half)
{
    size_t start = 0;
    bool found = false;
    // Stops when less than a whole request is left; that tail stays buffered, as it may be the
    // start of the next one.
    while (buffer_.size() - start >= size_t(wire::kRequestSize)) {
        if (ParseReadRequest(buffer_.data() + start, page, half)) {
            start += wire::kRequestSize;
            found = true;
            break;
        }
        ++start;
    }
    // Drops the skipped bytes and the request found in one go. Later requests stay, so the caller
    // repeats Next until it returns false.
    buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(start));
    return found;
}

ReplyPlan PlanReply(const std::vector<uint8_t>& archive, int page, int half, long index, const Behaviour& behaviour,
                    std::mt19937& rng)
{
    ReplyPlan plan;
    const Fault& fault = behaviour.fault;
    // Silence lasts from its request on: nothing is planned, not even a delay.
    if (fault.kind == FaultKind::Silent && index >= fault.at)
        return plan;
    const auto delay = behaviour.delays.find(index);
    if (delay != behaviour.delays.end())
        plan.delayMs = delay->second;
    // Points straight into the archive, which must therefore hold the whole block at this address.
    const uint8_t* data = archive.data() + BlockAddress(page, half);
    const QByteArray reply = behaviour.framed ? MakeReply(data) : MakeUnframedReply(data);
    plan.bytes.assign(reply.begin(), reply.end());
    // Faults other than Silent strike one request only, and the default of -1 matches none.
    if (index != fault.at)
        return plan;
    // Every kind named: a new one that is not handled here does not compile quietly.
    switch (fault.kind) {
    case FaultKind::None: break;
    case FaultKind::Silent: break;  // planned above
    case FaultKind::Short: plan.bytes.pop_back(); break;
    case FaultKind::Long: plan.bytes.push_back(0x00); break;
    case FaultKind::Pause: plan.pauseAfter = 60; break;
    case FaultKind::Garbage:
        for (auto& b : plan.bytes)
            b = uint8_t(rng());
        break;
    case FaultKind::Hangup: plan.hangupAfter = 60; break;
    // Leaves bytes empty like a silent reply, so the caller has to test unplug before it tests for
    // empty bytes.
    case FaultKind::Unplug:
        plan.bytes.clear();
        plan.unplug = true;
        break;
    }
    return plan;
}
